# bash completion for keywright-cli

_keywright_cli() {
    local cur prev words cword
    _init_completion || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            simple | pattern | pronounceable | passphrase)
                command=${words[i]}
                break
                ;;
        esac
    done

    case $prev in
        -o)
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
        --substitute)
            COMPREPLY=($(compgen -W 'single multi' -- "$cur"))
            return
            ;;
        -c)
            COMPREPLY=($(compgen -W 'aAd$ aAd aA a' -- "$cur"))
            return
            ;;
        -l | -n | -x | -w | --separator | --bits)
            return
            ;;
    esac

    local options
    case $command in
        simple) options='-l -c -x -n -o --bits --entropy --help' ;;
        pattern) options='-s -x -n -o --explain --entropy --help' ;;
        pronounceable) options='-l --case --substitute -n -o --bits --entropy --help' ;;
        passphrase) options='-w --separator --case --digit -n -o --bits --entropy --help' ;;
        *)
            COMPREPLY=($(compgen -W 'simple pattern pronounceable passphrase --help --version' -- "$cur"))
            return
            ;;
    esac
    if [[ $cur == -* || $command != pattern ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
} &&
    complete -F _keywright_cli keywright-cli
