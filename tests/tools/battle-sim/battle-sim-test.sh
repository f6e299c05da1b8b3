#!/usr/bin/env bash
# battle-sim fights a battle element on the demo data: CASE win (a fight the
# party wins, and differs from seed to seed), unfinished (a fight that cannot end, every line well formed),
# demo (the boss fight of 古き祠, its talk read, with the party of a save,
# and the demo's other fights: every kind of cast plays in them), balance (a
# new game's heroine pressing 攻撃 every turn wins most of 風見の原's random
# fights), watcher (and most of her fights with its watcher, also after a
# random fight), forest (the party a new player has on reaching 霧の森 wins
# most of its random fights and, playing plainly, most fights with the lord
# of 古き祠), decide (a player who presses x every turn, アルト beside the
# heroine, is never left on a command that cannot be used, and one whose
# list opens on such a command is stopped as stuck) or damaged (input
# it refuses, exit 1 with the reason, 3 where the game's own check stops it,
# 2 for a command line it does not take).
set -euo pipefail
sim=$1
tree=$2
case=$3
saveTool=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
maps=$here/../../../data/src/data/map
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    echo "--- output:" >&2
    cat "$work/out" "$work/err" >&2 2>/dev/null || true
    exit 1
}
# Runs the simulator; its exit code in $code.
simulate() {
    code=0
    "$sim" "$@" >"$work/out" 2>"$work/err" || code=$?
}

# One applied result: an amount or a miss, or an actor's recoil state alone,
# then the states it adds; the kinds of cast played.
state='\[\+[^ ]+ -?[0-9]+\]'
result="^turn [0-9]+: [^ ]+ [^ ]+ -> [^ ]+: ([0-9]+|\\+[0-9]+|miss|$state)( $state)*\$"
casts='^casts:( [A-Za-z]+)*$'
# Every line but the last is a result or the casts line.
wellFormed() {
    head -n -1 "$work/out" >"$work/lines"
    if grep -Ev -e "$result" -e "$casts" "$work/lines" >"$work/bad"; then
        fail "lines out of form: $(head -n 3 "$work/bad")"
    fi
}
# A run tree of its own whose slot 0 holds a save, packed as the game packs
# it: the one named, or that of a player who walked the story to the shrine.
treeWithSave() {
    local save=$here/${1:-shrine-save.txt}
    [[ ${1:-} != /* ]] || save=$1
    mkdir -p "$work/tree/savedata"
    for entry in "$tree"/*; do
        ln -sfn "$entry" "$work/tree/"
    done
    { grep -v '^//' "$save" | iconv -f UTF-8 -t CP932; printf '\0'; } >"$work/save.txt"
    "$saveTool" encode "$work/save.txt" "$work/tree/savedata/0.sav"
}
# The wins of the simulator's fight with these arguments over seeds 1 to
# 20, in $won.
wins() {
    won=0
    for seed in $(seq 1 20); do
        simulate "$@" --seed "$seed"
        [[ $code == 0 ]] || fail "\"$* --seed $seed\" exits $code"
        if [[ $(tail -n 1 "$work/out") == "result: win,"* ]]; then
            won=$((won + 1))
        fi
    done
}
case "$case" in
win)
    # A field mouse in the meadow, which takes the heroine a few blows: on
    # the demo's scale neither side fells the other at a stroke.
    cat >"$work/fight.txt" <<'DOC'
battle{ scene 草原; start{ createEnemy{ name 野ネズミ; position 1,2; } } }
DOC
    simulate "$tree" "$work/fight.txt" --seed 7
    [[ $code == 0 ]] || fail "a won fight exits $code"
    last=$(tail -n 1 "$work/out")
    [[ $last =~ ^result:\ win,\ battleResult\ 1,\ turns\ [1-9][0-9]*$ ]] || fail "the last line is \"$last\""
    wellFormed
    [[ $(tail -n 2 "$work/out" | head -n 1) == "casts: Dummy" ]] || fail "the plain blows are not the one cast played"
    grep -Eq '^turn 1: ロウネ 攻撃 -> 野ネズミ: ([0-9]+|miss)$' "$work/lines" ||
        fail "the heroine does not strike the mouse in the first turn"
    blows=$(grep -c '^turn [0-9]*: ロウネ 攻撃 -> 野ネズミ: ' "$work/lines" || true)
    ((blows >= 2)) || fail "the mouse fell to $blows blow(s)"
    # Seeds next to each other give fights of their own: the simulator mixes
    # the seed before the generator takes it as one word of its state.
    for seed in 1 2 3 4 5 6 7; do
        simulate "$tree" "$work/fight.txt" --seed "$seed"
        md5sum <"$work/out"
    done | sort -u >"$work/fights"
    fights=$(wc -l <"$work/fights")
    ((fights >= 5)) || fail "seeds 1 to 7 give only $fights different fight(s)"
    ;;
unfinished)
    # A mouse a thousand times as hard as one, and the heroine made whole at
    # every check of the fight: neither side falls.
    cat >"$work/fight.txt" <<'DOC'
battle{
	start{ createEnemy{ name 野ネズミ; position 1,2; grade 100000; } }
	script{ careUnit{ name ロウネ; } }
}
DOC
    simulate "$tree" "$work/fight.txt"
    [[ $code == 4 ]] || fail "an endless fight exits $code"
    [[ $(tail -n 1 "$work/out") == "result: unfinished" ]] || fail "the last line is not \"result: unfinished\""
    grep -q '^turn 200: ' "$work/out" || fail "the fight stopped before its 200th turn"
    ! grep -q '^turn 201: ' "$work/out" || fail "the fight went past 200 turns"
    wellFormed
    grep -Eq '^turn 1: 野ネズミ 攻撃 -> ロウネ: ([0-9]+|miss)$' "$work/lines" || fail "the mouse does not strike in the first turn"
    ;;
demo)
    # The demo's fights, each with a fixed seed: the lord of 古き祠 (its
    # talk read) with the party of the save, the random battles of 霧の森
    # with that party too, those of 風見の原 (list.txt's table) and its
    # watcher with a new game's party. Each runs to its end, and between
    # them they play every kind of cast.
    treeWithSave
    simulate "$work/tree" "$maps/world/shrine.txt" --seed 8 --load 0
    [[ $code == 0 ]] || fail "the boss fight exits $code"
    last=$(tail -n 1 "$work/out")
    [[ $last =~ ^result:\ (win,\ battleResult\ 1|game\ over,\ battleResult\ -1),\ turns\ [1-9][0-9]*$ ]] ||
        fail "the last line is \"$last\""
    wellFormed
    grep -q '^turn 1: アルト ' "$work/lines" || fail "アルト of the save does not fight"
    grep -q '^turn [0-9]*: 森の主・真 ' "$work/lines" || fail "the lord never takes its true form"
    grep -E "$casts" "$work/out" | tr ' ' '\n' | tail -n +2 >"$work/played"
    fights=(
        "$work/tree $maps/world/forest.txt --encounter 0 --load 0 --seed 6"
        "$work/tree $maps/world/forest.txt --encounter 1 --load 0 --seed 1"
        "$tree $maps/list.txt --encounter 0 --seed 1"
        "$tree $maps/list.txt --encounter 1 --seed 1"
        "$tree $maps/list.txt --encounter 2 --seed 1"
        "$tree $maps/world/field.txt --seed 4"
    )
    for fight in "${fights[@]}"; do
        # shellcheck disable=SC2086 # the words of a fight are its arguments
        simulate $fight
        [[ $code == 0 ]] || fail "\"$fight\" exits $code"
        grep -E "$casts" "$work/out" | tr ' ' '\n' | tail -n +2 >>"$work/played"
    done
    missing=()
    for kind in Dummy ChargeSP Kick Blade Needle Laser; do
        grep -qx "$kind" "$work/played" || missing+=("$kind")
    done
    ((${#missing[@]} == 0)) || fail "no fight of the demo plays the cast(s) ${missing[*]}"
    ;;
balance)
    # Over seeds 1 to 20, at least 16 wins of each group of 風見の原's table
    # (list.txt's) for a player who only attacks, each fight begun by the
    # field's roll from the first step.
    for group in 0 1 2; do
        wins "$tree" "$maps/list.txt" --encounter "$group" --player attack
        ((won >= 16)) || fail "an attack-only heroine wins $won of 20 fights of 風見の原's group $group"
    done
    ;;
watcher)
    # Over seeds 1 to 20, the watcher won as often by the plain player, who
    # heals with her arts, and by the player who only attacks, and more
    # often than not by her when a random fight of the field came first.
    wins "$tree" "$maps/world/field.txt" --player plain
    ((won >= 16)) || fail "the heroine wins $won of 20 fights against the watcher"
    wins "$tree" "$maps/world/field.txt" --player attack
    ((won >= 16)) || fail "an attack-only heroine wins $won of 20 fights against the watcher"
    # As a player meets it: after a random fight of the field on the way,
    # grown by it (a lost one counts as lost).
    wins "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt"
    ((won >= 11)) || fail "an attack-only heroine wins $won of 20 fights against the watcher after a random fight"
    # The random fight comes first, won, then the heroine it left, grown,
    # and the watcher's fight.
    simulate "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt" --seed 1
    [[ $code == 0 ]] || fail "a fight after a random one exits $code"
    [[ $(grep -c '^result: ' "$work/out") == 2 ]] || fail "not two fights"
    grep -A 1 -m 1 '^result: ' "$work/out" >"$work/between"
    [[ $(head -n 1 "$work/between") == "result: win,"* ]] || fail "the random fight was not won"
    grep -Eq '^member: ロウネ experience [1-9][0-9]* HP [0-9]+ ' "$work/between" ||
        fail "the heroine has not grown after the random fight: $(tail -n 1 "$work/between")"
    sed -n '/^member: /,$p' "$work/out" | grep -q '^turn 1: ロウネ 攻撃 -> 牙イタチ: ' ||
        fail "the heroine does not go on to the watcher"
    ;;
forest)
    # Over seeds 1 to 20, the party of a save made on arriving in 霧の森: at
    # least 16 wins of each group of the wood's table for the plain player,
    # who heals with the heroine's arts, and most for the player who only
    # presses x; the plain player wins the lord most times too.
    treeWithSave forest-save.txt
    for group in 0 1; do
        wins "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player plain
        ((won >= 16)) || fail "the party wins $won of 20 fights of 霧の森's group $group"
        wins "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player attack
        ((won >= 11)) || fail "an attack-only party wins $won of 20 fights of 霧の森's group $group"
    done
    wins "$work/tree" "$maps/world/shrine.txt" --load 0 --player plain
    ((won >= 13)) || fail "the party fresh from 霧の森's arrival wins $won of 20 fights against the lord"
    ;;
decide)
    # The party of the save, pressing x every turn on what each menu opens
    # on: the lord's long fight and 霧の森's random ones run to their end, no
    # member's list opening on a 技 it has no SP left for.
    treeWithSave
    fights=(
        "$maps/world/shrine.txt --seed 11"
        "$maps/world/forest.txt --encounter 0 --seed 6"
        "$maps/world/forest.txt --encounter 1 --seed 1"
    )
    for fight in "${fights[@]}"; do
        # shellcheck disable=SC2086 # the words of a fight are its arguments
        simulate "$work/tree" $fight --load 0 --player attack
        [[ $code == 0 ]] || fail "\"$fight\" exits $code: $(tail -n 1 "$work/out")"
        wellFormed
        grep -q '^turn [0-9]*: アルト 攻撃 ' "$work/lines" || fail "アルト never strikes in \"$fight\""
    done
    # Where a list does open on a command its member cannot use, x does
    # nothing, and the simulator says so and stops: the heroine of a tree
    # whose data puts 氷柱 (9 of her 16 SP) before 攻撃 casts it once, against
    # a mouse she cannot fell, and is then left on it.
    mkdir "$work/costly"
    cp -rs "$(cd "$tree" && pwd)/." "$work/costly/"
    rm "$work/costly/src/data/shell.txt"
    iconv -f CP932 -t UTF-8 "$tree/src/data/shell.txt" |
        awk '!done && /ability\{ name 攻撃; \}/ { print "\tability{ name 氷柱; }"; done = 1 } { print }' |
        iconv -f UTF-8 -t CP932 >"$work/costly/src/data/shell.txt"
    cat >"$work/fight.txt" <<'DOC'
battle{ start{ createEnemy{ name 野ネズミ; position 1,2; grade 100000; } } }
DOC
    simulate "$work/costly" "$work/fight.txt" --player attack
    [[ $code == 4 ]] || fail "a fight stuck on a command that cannot be used exits $code"
    grep -q '^turn 1: ロウネ 術「氷柱」 -> 野ネズミ: ' "$work/out" || fail "the heroine does not cast 氷柱 first"
    [[ $(tail -n 1 "$work/out") == "result: stuck, ロウネ cannot use 氷柱" ]] ||
        fail "the last line is \"$(tail -n 1 "$work/out")\""
    ;;
damaged)
    # The exit code and the reason on standard error: the code, RUNTREE, the
    # document's text, a text the reason holds.
    refused() {
        printf '%b' "$3" >"$work/fight.txt"
        simulate "$2" "$work/fight.txt" "${@:5}"
        [[ $code == "$1" ]] || fail "\"$4\" exits $code"
        grep -q "$4" "$work/err" || fail "the reason is not \"$4\""
    }
    refused 1 "$work/no-tree" 'battle{ start{ } }\n' "no-tree"
    refused 1 "$tree" 'message{ text 戦わない; }\n' "holds no battle element"
    refused 1 "$tree" 'battle{ start{ createEnemy{ name \xff; } } }\n' "does not convert"
    refused 3 "$tree" 'battle{ start{ createEnemy{ name 野ネズミ; }\n' "a fatal data error: .*must close tag"
    refused 1 "$tree" 'battle{ start{ } }\n' "no save to read in slot 23" --load 23
    refused 1 "$tree" 'encounter{ none; }\n' "holds no encounter element with groups" --encounter 0
    refused 1 "$tree" 'encounter{ scene 草原; frequency 100; group{ race 獣; } }\n' "has no group 1" --encounter 1
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --player nobody
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --seed --load
    refused 1 "$tree" 'battle{ start{ } }\n' "no-table.txt: No such file" --before "$work/no-table.txt"
    # A save whose number is spelt to read as another value or lies beyond
    # its bound, or whose party has no member, loads nowhere, naming why.
    damagedSave() {
        sed "$1" "$here/shrine-save.txt" >"$work/damaged-save.txt"
        treeWithSave "$work/damaged-save.txt"
        refused 1 "$work/tree" 'battle{ start{ } }\n' "$2" --load 0
    }
    damagedSave 's/progress 20;/progress 20; winCount x80000000;/' "flag.integer.winCount is a number out of range"
    damagedSave 's/progress 20;/progress 20; winCount 4294967297+0;/' "flag.integer.winCount is a number out of range"
    damagedSave 's/progress 20;/progress 20; score -1;/' "flag.integer.score lies outside 0"
    damagedSave 's/count 54000;/count 54000,-1;/' "system.count lies outside 0"
    damagedSave 's/experience 103;/experience -5;/' "party.ghost 剣士アルト.experience lies outside 0"
    damagedSave 's/member 旅人ロウネ,0,0;//; s/member 剣士アルト,0,1;//' "the party has no member"
    ;;
*)
    fail "no case $case"
    ;;
esac
echo "battle-sim $case: all checks passed"
