# fish completion for keywright-cli

set -l commands simple pattern pronounceable passphrase site

complete -c keywright-cli -f
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -a simple -d 'Characters of the chosen classes'
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -a pattern -d 'Passwords of a pattern'
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -a pronounceable -d 'Pronounceable words'
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -a passphrase -d 'Random words of a word list'
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -a site -d 'Passwords a web site accepts, by its rules'
complete -c keywright-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'
complete -c keywright-cli -s h -l help -d 'Print the usage'

complete -c keywright-cli -n "__fish_seen_subcommand_from simple pronounceable site" -s l -l length -x -d 'Password length, 1 to 1024'
complete -c keywright-cli -n "__fish_seen_subcommand_from simple" -s c -l classes -x -a 'aAd\$ aAd aA a' -d 'Classes: a A d $'
complete -c keywright-cli -n "__fish_seen_subcommand_from simple pattern site" -s x -l exclude -x -d 'Characters never to use'
complete -c keywright-cli -n "__fish_seen_subcommand_from $commands" -s n -l count -x -d 'Number of passwords'
complete -c keywright-cli -n "__fish_seen_subcommand_from $commands" -s o -l output -r -F -d 'Write a UTF-16LE file instead'
complete -c keywright-cli -n "__fish_seen_subcommand_from $commands" -l entropy -d 'Print the entropy of one password of the configuration'
complete -c keywright-cli -n "__fish_seen_subcommand_from pattern" -s s -l shuffle -d 'Shuffle the positions'
complete -c keywright-cli -n "__fish_seen_subcommand_from pattern site" -l explain -d 'Print how a password is drawn, as JSON'
complete -c keywright-cli -n "__fish_seen_subcommand_from pronounceable" -l case -x -a 'lower upper mixed' -d 'Letter case'
complete -c keywright-cli -n "__fish_seen_subcommand_from pronounceable" -l substitute -x -a 'single multi' -d 'Look-alike substitution'
complete -c keywright-cli -n "__fish_seen_subcommand_from simple pronounceable passphrase site" -l bits -x -d 'The smallest length of at least this entropy'
complete -c keywright-cli -n "__fish_seen_subcommand_from passphrase" -s w -l words -x -d 'Number of words, 1 to 20'
complete -c keywright-cli -n "__fish_seen_subcommand_from passphrase" -l separator -x -d 'The character between the words'
complete -c keywright-cli -n "__fish_seen_subcommand_from passphrase" -l case -x -a 'lower title upper' -d 'Word case'
complete -c keywright-cli -n "__fish_seen_subcommand_from passphrase" -l digit -d 'Add one random digit at a random place'
complete -c keywright-cli -n "__fish_seen_subcommand_from passphrase" -l list -r -F -a 'en de pt fr it es cs ja zh zh-Hant' -d 'The word list: a code or a file'
complete -c keywright-cli -n "__fish_seen_subcommand_from site" -l rules -x -d 'These rules instead of the site table'
complete -c keywright-cli -n "__fish_seen_subcommand_from site" -l page-rules -x -d 'Rules as a web page gives them, read as browsers read them'
