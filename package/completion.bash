# Bash completion for zant and its dictionary tools (VocMake, VocJoin, VocList, VocImport, also
# under their lowercase names). Installed once as share/bash-completion/completions/zant and
# linked there under each tool's name, so that bash-completion finds it for any of them.

# Dictionary files (*.DIC, any case) and folders, for the word being completed.
_zant_dictionaries() {
    local IFS=$'\n'
    COMPREPLY+=($(compgen -d -- "$cur"))
    COMPREPLY+=($(compgen -f -X '!*.[Dd][Ii][Cc]' -- "$cur"))
}

_zant_files() {
    local IFS=$'\n'
    COMPREPLY+=($(compgen -f -- "$cur"))
}

_zant() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    compopt -o filenames 2>/dev/null
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            # The command that zant runs: complete it as bash would.
            local IFS=$'\n'
            if ((i + 1 == COMP_CWORD)); then
                COMPREPLY=($(compgen -c -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            return
        fi
    done
    case $prev in
    --drive)
        local IFS=$'\n'
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --script)
        _zant_files
        return
        ;;
    --hotkey)
        COMPREPLY=($(compgen -W 'F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Ctrl-] Ctrl-^ Ctrl-_
            Alt-z Alt-Space Ctrl-Space' -- "$cur"))
        return
        ;;
    -l | --lookup)
        return # a word to look up: nothing to offer
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--drive --hotkey --keep-nbsp --script -l --lookup --tmux
            --tmux-binding --help -h --version --' -- "$cur"))
        return
    fi
    _zant_dictionaries
}

# The tools: their options, then each argument in its place (what a file there must be).
_zant_tool() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    compopt -o filenames 2>/dev/null
    local tool=${COMP_WORDS[0]##*/} options='--help -h --version --'
    local -a operands=()
    local i ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ -z $ended && ${COMP_WORDS[i]} == -- ]]; then
            ended=1
        elif [[ -n $ended || ${COMP_WORDS[i]} != -* ]]; then
            operands+=("${COMP_WORDS[i]}")
        fi
    done
    case ${tool,,} in
    voclist) options+=' --utf8' ;;
    esac
    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    local place=${#operands[@]}
    case ${tool,,} in
    vocmake) # SOURCE DICTIONARY [TITLE1] [TITLE2]
        case $place in
        0) _zant_files ;;
        1) _zant_dictionaries ;;
        esac
        ;;
    vocjoin) # DICTIONARY1 DICTIONARY2 NEW_DICTIONARY
        ((place < 3)) && _zant_dictionaries
        ;;
    voclist) # DICTIONARY TEXT
        case $place in
        0) _zant_dictionaries ;;
        1) _zant_files ;;
        esac
        ;;
    vocimport) # INPUT OUTPUT
        ((place < 2)) && _zant_files
        ;;
    esac
}

complete -F _zant zant
complete -F _zant_tool VocMake VocJoin VocList VocImport vocmake vocjoin voclist vocimport
