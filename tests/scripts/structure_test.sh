#!/usr/bin/env bash
# The program's folders depend one way, and a window reaches the open project only through the
# context it was handed at registration:
# - no window folder calls openProject(), taskModel() or planChangeAllowed(), or names g_taskList or
#   g_projectInfo, and none reads the program's session();
# - no folder includes a header of, or links a target of, a folder above it
#   (platform <- serverapi <- core, richtext <- planstore, shell, widgets <- window folders <- app);
# - folders of one level form no circle, and no window folder uses another: what one window family
#   reaches in another goes through an interface of a lower folder that app/ hands it;
# - no two sources include each other (a file pair and its private _internal header are one);
# - the program's settings are opened only through ProgramSettings;
# - core's rooms depend one way (its top: prompt, session <- text <- files <- server <- model <- html);
# - the stand-in reaches only platform/ and serverapi/ of the program, and its rooms depend one way
#   (store <- network <- handlers and demo <- its top).
set -uo pipefail
cd "${1:?the source tree}"

windows=(plan gantt tasklist tracking resources risks calendar graphs wizard mail exchange versions projectinfo settings)
declare -A level=([platform]=0 [serverapi]=1 [core]=2 [richtext]=2 [planstore]=3 [shell]=3 [widgets]=3 [app]=5)
for w in "${windows[@]}"; do level[$w]=4; done

failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

sources() {
    find "$1" -name '*.h' -o -name '*.cpp'
}

# The open project, its task list and calendar come from the context.
for folder in "${windows[@]}" widgets richtext; do
    while IFS= read -r hit; do
        fail "a window reaches a global: $hit"
    done < <(sources "$folder" | xargs grep -nE 'openProject\(\)|\bg_taskList\b' /dev/null)
done

# The session, the task model, the project information and the plan rights come from the context
# too.
for folder in "${windows[@]}" widgets richtext; do
    while IFS= read -r hit; do
        fail "a window reaches a global: $hit"
    done < <(sources "$folder" | xargs grep -nE '(^|[^.>_[:alnum:]])(session|taskModel|planChangeAllowed)\(\)|\bg_projectInfo\b' /dev/null)
done

# What each folder uses of the others: the folders of its includes and of its targets' links.
declare -A uses
for folder in "${!level[@]}"; do
    used=$(
        sources "$folder" | xargs grep -hoE '^#include "[a-z_]+/' /dev/null | sed -E 's/#include "//; s#/##'
        grep -hoE 'dravik_[a-z]+' "$folder/CMakeLists.txt" | sed -E 's/^dravik_//; s/_logic$//'
    )
    for other in $(sort -u <<<"$used"); do
        [[ -n ${level[$other]+set} && $other != "$folder" ]] || continue
        uses[$folder]+=" $other"
        if ((level[$other] > level[$folder])); then
            fail "an arrow up: $folder uses $other"
        fi
    done
done

# A window family that includes another's headers or links its targets.
declare -A isWindow
for w in "${windows[@]}"; do isWindow[$w]=1; done
for folder in "${windows[@]}"; do
    for other in ${uses[$folder]:-}; do
        [[ -n ${isWindow[$other]:-} ]] && fail "a window family uses another: $folder uses $other"
    done
done

# A circle among folders of one level.
declare -A state
visit() {
    local folder=$1 other
    state[$folder]=open
    for other in ${uses[$folder]:-}; do
        ((level[$other] == level[$folder])) || continue
        if [[ ${state[$other]:-} == open ]]; then
            fail "a circle through $folder and $other"
        elif [[ -z ${state[$other]:-} ]]; then
            visit "$other"
        fi
    done
    state[$folder]=done
}
for folder in "${!level[@]}"; do
    [[ -n ${state[$folder]:-} ]] || visit "$folder"
done

# The stand-in is a program of its own beside the module: of the program's folders it shares only
# platform/ and serverapi/. Each of its rooms includes only itself and the rooms below it; its top
# (main, options) includes any.
declare -A room=([store]=0 [network]=1 [handlers]=2 [demo]=2 [standin]=3)
while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/^[^:]*:[0-9]+:#include "//; s/"$//' <<<"$hit")
    from=$(basename "$(dirname "$file")")
    case $header in
    platform/* | serverapi/*) continue ;;
    standin/*/*) to=$(cut -d/ -f2 <<<"$header") ;;
    standin/*) to=standin ;;
    *)
        fail "the stand-in reaches a folder of the program: $hit"
        continue
        ;;
    esac
    if [[ -z ${room[$to]+set} || -z ${room[$from]+set} ]]; then
        fail "a stand-in source outside its rooms: $hit"
    elif [[ $to != "$from" ]] && ((room[$to] >= room[$from])); then
        fail "an arrow up in the stand-in: $from uses $to: $hit"
    fi
done < <(sources standin | xargs grep -nE '^#include "' /dev/null)

# The program's settings are opened only through ProgramSettings, which looks at what stands in
# their file's place before Qt may write through it.
while IFS= read -r hit; do
    fail "settings opened around ProgramSettings: $hit"
done < <(
    for folder in "${!level[@]}"; do sources "$folder"; done | grep -vE '^core/files/program_settings\.(h|cpp)$' |
        xargs grep -nE '\bQSettings *\(|\bQSettings +[[:alnum:]_]+ *(;|\{|\([^)])' /dev/null
)

# core's rooms: a unit includes only units of its own room and of the rooms below it. A source
# directly in core/ or in a room not listed here is a fault: each unit has its room.
declare -A core_room=([core]=0 [text]=1 [files]=2 [server]=3 [model]=4 [html]=5)
while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/^[^:]*:[0-9]+:#include "//; s/"$//' <<<"$hit")
    from=$(basename "$(dirname "$file")")
    case $header in
    core/*/*) to=$(cut -d/ -f2 <<<"$header") ;;
    core/*) to=core ;;
    *) continue ;;
    esac
    if [[ -z ${core_room[$to]+set} || -z ${core_room[$from]+set} ]]; then
        fail "a core source outside its rooms: $hit"
    elif ((core_room[$to] > core_room[$from])); then
        fail "an arrow up in core: $from uses $to: $hit"
    fi
done < <(sources core | xargs grep -nE '^#include "' /dev/null)
while IFS= read -r file; do
    case $file in core/prompt.* | core/session.*) ;; *) fail "a core source outside the rooms: $file" ;; esac
done < <(find core -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \))

# Two sources that include each other: neither can be understood, tested or changed alone.
while IFS= read -r pair; do
    fail "sources that include each other: $pair"
done < <(
    for folder in "${!level[@]}"; do sources "$folder"; done | xargs grep -HoE '^#include "([a-z_]+/)+[a-z0-9_]+\.h"' /dev/null |
        sed -E 's/\.(h|cpp):#include "/ /; s/\.h"$//; s/_internal( |$)/\1/g' | sort -u |
        awk '$1 != $2 { e[$1 " " $2] = 1 } END { for (k in e) { split(k, p, " "); if (p[1] < p[2] && ((p[2] " " p[1]) in e)) print p[1] " and " p[2] } }'
)

if ((failures > 0)); then
    echo "$failures structure faults"
    exit 1
fi
echo "the structure holds: ${#level[@]} folders and ${#core_room[@]} rooms of core, no arrow up, no circle, no window family using another"
