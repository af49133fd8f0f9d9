# bash completion for pelmora-dl. Kept beside the option table (cli_options.cpp); a test
# checks that it names every option.
_pelmora_dl() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -a | --batch-file | --download-archive | --config)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    -o | --output)
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
    -f | --format)
      COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10" -- "$cur"))
      return
      ;;
    --progress)
      COMPREPLY=($(compgen -W "bar plain json" -- "$cur"))
      return
      ;;
    --color)
      COMPREPLY=($(compgen -W "auto always never" -- "$cur"))
      return
      ;;
    -O | --output-template | --proxy | --proxy-user | --stall-timeout | --retries | --connections | --max-parallel | --limit-rate)
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "-h --help --version -a --batch-file -o --output
      -O --output-template --download-archive -f --format --no-tags --hd --print-json --simulate
      --progress --color --proxy --proxy-user --stall-timeout --retries --connections --max-parallel --limit-rate -q --quiet
      --config --ignore-config" -- "$cur"))
  fi
}
complete -o default -F _pelmora_dl pelmora-dl
