# bash completion for keywright-cli

_keywright_cli() {
    local cur prev words cword split
    # -s: --length=16 is completed as --length 16
    _init_completion -s || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            simple | pattern | pronounceable | passphrase | site)
                command=${words[i]}
                break
                ;;
        esac
    done

    case $prev in
        -o | --output)
            _filedir
            return
            ;;
        --case)
            if [[ $command == passphrase ]]; then
                COMPREPLY=($(compgen -W 'lower title upper' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'lower upper mixed' -- "$cur"))
            fi
            return
            ;;
        --list)
            COMPREPLY=($(compgen -W 'en de pt fr it es cs ja zh zh-Hant' -- "$cur"))
            _filedir
            return
            ;;
        --substitute)
            COMPREPLY=($(compgen -W 'single multi' -- "$cur"))
            return
            ;;
        -c | --classes)
            COMPREPLY=($(compgen -W 'aAd$ aAd aA a' -- "$cur"))
            return
            ;;
        -l | --length | -n | --count | -x | --exclude | -w | --words | --separator | --bits | --rules | --page-rules)
            return
            ;;
    esac

    local options
    case $command in
        simple) options='-l --length -c --classes -x --exclude -n --count -o --output --bits --entropy -h --help' ;;
        pattern) options='-s --shuffle -x --exclude -n --count -o --output --explain --entropy -h --help' ;;
        pronounceable) options='-l --length --case --substitute -n --count -o --output --bits --entropy -h --help' ;;
        passphrase) options='-w --words --separator --case --digit --list -n --count -o --output --bits --entropy -h --help' ;;
        site) options='--rules --page-rules -l --length -x --exclude -n --count -o --output --bits --explain --entropy -h --help' ;;
        *)
            COMPREPLY=($(compgen -W 'simple pattern pronounceable passphrase site --help --version' -- "$cur"))
            return
            ;;
    esac
    if [[ $cur == -* || ($command != pattern && $command != site) ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
} &&
    complete -F _keywright_cli keywright-cli
