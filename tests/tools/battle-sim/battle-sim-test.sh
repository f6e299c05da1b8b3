#!/usr/bin/env bash
# battle-sim-test.sh SIM RUNTREE CASE [SAVE-TOOL [FAST]]
# battle-sim fights a battle element on the demo data: CASE win (a fight the
# party wins, and differs from seed to seed), unfinished (a fight that cannot end, every line well formed),
# demo (the boss fight of 古き祠, its talk read, with the party of a save,
# and the demo's other fights: every kind of cast plays in them), odds (the
# counts below keep their promises; no fight), balance (a
# new game's heroine pressing 攻撃 every turn wins most of 風見の原's random
# fights), watcher (and most of her fights with its watcher, also after a
# random fight), forest (the party a new player has on reaching 霧の森 wins
# most of its random fights), lord (and, playing plainly, most fights with
# the lord of 古き祠), decide (a player who presses x every turn, アルト beside
# the heroine, is never left on a command that cannot be used, and one whose
# list opens on such a command is stopped as stuck) or damaged (input
# it refuses, data the game's own checks stop on among it, exit 1 with the
# reason naming the document; 2 for a command line it does not take).
#
# The balance cases count wins with FAST, an optimised build of the same
# simulator, over enough seeds that a harmless change of the fights' draws
# (which is as good as fresh seeds) fails one of the eleven counts at most
# one time in a hundred, all of them together, and the balance each count
# pins, undone, passes it at most one time in a hundred: the table of
# counts below holds each count's fights, its threshold and the two rates
# it tells apart, and CASE odds works out from the binomial distribution
# that they keep both promises. The first seeds of each count are fought
# by SIM as well, the sanitized build, which must print them line for line
# as FAST does.
set -euo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
sim=$1
tree=$2
case=$3
saveTool=${4:-}
fast=${5:-$1}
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
# The wins of the optimised simulator's fight with these arguments over
# seeds 1 to COUNT, in $won.
wins() {
    local count=$1
    shift
    won=0
    for seed in $(seq 1 "$count"); do
        code=0
        "$fast" "$@" --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
        [[ $code == 0 ]] || fail "\"$* --seed $seed\" exits $code"
        if [[ $(tail -n 1 "$work/out") == "result: win,"* ]]; then
            won=$((won + 1))
        fi
    done
}
# The counts: a row's name, its fights, the wins it needs, the rate of the
# balance as it stands and the rate of the balance it guards against, each
# taken two standard errors toward the threshold from the rate measured
# (over the seeds the comments of its case name, none of which a count
# fights), and the share of the one per cent that the row may fail a
# harmless change of the draws with. The shares add up to 0.01; the lord's
# fights are the longest, so its row takes half and needs fewer of them.
counts=(
    "balance0 47 42 0.98 0.74 0.0005"
    "balance1 47 42 0.98 0.74 0.0005"
    "balance2 47 42 0.98 0.74 0.0005"
    "watcherPlain 3 2 0.997 0.025 0.0005"
    "watcherAttack 77 62 0.918 0.678 0.0005"
    "watcherAfter 96 76 0.902 0.678 0.0005"
    "forestPlain0 11 7 0.941 0.255 0.0005"
    "forestPlain1 25 19 0.941 0.507 0.0005"
    "forestAttack0 9 3 0.827 0.040 0.0005"
    "forestAttack1 9 3 0.797 0.048 0.0005"
    "lord 472 398 0.882 0.800 0.005"
)
# The fights and the wins of the row NAME, in $count and $threshold.
row() {
    local line
    for line in "${counts[@]}"; do
        read -r name count threshold _ <<<"$line"
        [[ $name == "$1" ]] && return 0
    done
    fail "no count $1"
}
# At least the row NAME's threshold of wins in its fights with these
# arguments, or the failure names WHAT and the RATES the count tells apart.
pin() {
    local what=$2 rates=$3
    row "$1"
    shift 3
    wins "$count" "$@"
    ((won >= threshold)) || fail "$what wins $won of $count fights, fewer than $threshold ($rates)"
}
# The fights of seeds 1 to SEEDS with these arguments, fought by the
# sanitized simulator (which stops on undefined behaviour or a memory
# fault), line for line as the optimised one fights them.
alike() {
    local seeds=$1
    shift
    for seed in $(seq 1 "$seeds"); do
        simulate "$@" --seed "$seed"
        mv "$work/out" "$work/checked"
        local checked=$code
        code=0
        "$fast" "$@" --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
        [[ $checked == "$code" ]] || fail "\"$* --seed $seed\" exits $checked sanitized and $code optimised"
        cmp -s "$work/checked" "$work/out" ||
            fail "the optimised simulator fights \"$* --seed $seed\" otherwise: $(diff "$work/checked" "$work/out" | head -n 4)"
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
odds)
    # Each row's chance to fail the balance as it stands within its share,
    # the shares within one per cent, and each row's chance to pass the
    # balance it guards against within one per cent.
    total=0
    for line in "${counts[@]}"; do
        read -r name count threshold good bad share <<<"$line"
        read -r below above < <(awk -v n="$count" -v t="$threshold" -v good="$good" -v bad="$bad" '
            # P(X < t) at the rate p, and P(X >= t), over the terms of the
            # binomial distribution of n fights, each from the one before;
            # their logarithms, as the first terms of hundreds of fights lie
            # below the smallest double.
            function tails(p, side,    k, logTerm, sum) {
                logTerm = n * log(1 - p)
                sum = 0
                for (k = 0; k <= n; k++) {
                    if ((side == "below" && k < t) || (side == "above" && k >= t)) {
                        sum += exp(logTerm)
                    }
                    if (k < n) {
                        logTerm += log((n - k) / (k + 1)) + log(p / (1 - p))
                    }
                }
                return sum
            }
            BEGIN { printf "%.6f %.6f\n", tails(good, "below"), tails(bad, "above") }')
        echo "$name: $count fights, $threshold wins; fails at $good with $below, passes at $bad with $above"
        awk -v a="$below" -v s="$share" 'BEGIN { exit !(a <= s) }' ||
            fail "$name fails the balance as it stands with $below, above its share $share"
        awk -v b="$above" 'BEGIN { exit !(b <= 0.01) }' ||
            fail "$name passes the balance it guards against with $above, above 0.01"
        total=$(awk -v t="$total" -v s="$share" 'BEGIN { print t + s }')
    done
    awk -v t="$total" 'BEGIN { exit !(t <= 0.01 + 1e-9) }' || fail "the shares add up to $total, above 0.01"
    ;;
balance)
    # Each group of 風見の原's table (list.txt's) for a player who only
    # attacks, each fight begun by the field's roll from the first step. The
    # heroine wins 0.987, 0.993 and 1.000 of the three groups' fights (seeds
    # 1001 to 2000); with the spirits' old level offset (rank 10 on group 1)
    # she won 0.712 of theirs, the rate each group is kept from. The counts
    # take 0.98 (the lowest of the three, less two standard errors) and 0.74
    # (0.712 and two errors).
    for group in 0 1 2; do
        alike 1 "$tree" "$maps/list.txt" --encounter "$group" --player attack
        pin "balance$group" "an attack-only heroine in 風見の原's group $group" "won 0.99 of fights, 0.71 with the spirits' old rank" \
            "$tree" "$maps/list.txt" --encounter "$group" --player attack
    done
    ;;
watcher)
    # The watcher, fought by the plain player, who heals with her arts, by
    # the player who only attacks, and by her when a random fight of the
    # field came first (grown by it; a lost one counts as lost). Measured
    # over seeds 1001 to 2000: the plain player wins 1.000 of the fights
    # (none of 1000 lost: the counts take 0.997), and 0.017 of those with
    # the old watcher of 50 HP that made two choices a turn; the attack-only
    # one 0.934 and, after a random fight, 0.919, against 0.648 with the
    # watcher of 50 HP (48 now). The counts take each rate two standard
    # errors toward the other.
    alike 1 "$tree" "$maps/world/field.txt" --player plain
    pin watcherPlain "the plain heroine against the watcher" "won 1.00 of fights, 0.02 against its two choices a turn" \
        "$tree" "$maps/world/field.txt" --player plain
    alike 1 "$tree" "$maps/world/field.txt" --player attack
    pin watcherAttack "an attack-only heroine against the watcher" "won 0.93 of fights, 0.65 against its old 50 HP" \
        "$tree" "$maps/world/field.txt" --player attack
    alike 1 "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt"
    pin watcherAfter "an attack-only heroine against the watcher after a random fight" \
        "won 0.92 of fights, 0.65 against its old 50 HP" \
        "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt"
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
    # The party of a save made on arriving in 霧の森, in each group of the
    # wood's table: the plain player, who heals with the heroine's arts,
    # wins 0.954 and 0.954 of the two groups' fights (seeds 1001 to 2000),
    # and the player who only presses x 0.850 and 0.821; with the bugs' and
    # shadows' hit points as they were before they were lowered (30, 34 and
    # 36 for 12, 14 and 16) the plain player won 0.218 and 0.462 and the
    # x-only one 0.026 and 0.032 (over 500 seeds). The counts take each rate
    # two standard errors toward the other.
    treeWithSave forest-save.txt
    for group in 0 1; do
        alike 1 "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player plain
        pin "forestPlain$group" "the party in 霧の森's group $group" "won 0.95 of fights, 0.22 and 0.46 with the old hit points" \
            "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player plain
        alike 1 "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player attack
        pin "forestAttack$group" "an x-only party in 霧の森's group $group" "won 0.85 and 0.82 of fights, 0.03 with the old hit points" \
            "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player attack
    done
    ;;
lord)
    # The same party against 古き祠's lord, played plainly: over seeds 1001
    # to 3000 it wins 0.896 of the fights, and 0.782 with the lord's hit
    # points as they were before they were lowered (50 and 24 for 42 and
    # 20). The count takes 0.882 and 0.800, each two standard errors toward
    # the other.
    treeWithSave forest-save.txt
    alike 2 "$work/tree" "$maps/world/shrine.txt" --load 0 --player plain
    pin lord "the party fresh from 霧の森's arrival against the lord" "won 0.90 of fights, 0.78 against the old lord" \
        "$work/tree" "$maps/world/shrine.txt" --load 0 --player plain
    ;;
decide)
    # The party of the save, pressing x every turn on what each menu opens
    # on, in 3 fights of each kind: the lord's long fight and 霧の森's
    # random ones run to their end, no member's list opening on a 技 it has
    # no SP left for. None of 1000 fights of each kind stops so, as 攻撃,
    # which costs nothing, opens every list (were one in 330 to stop, 3
    # fights would fail with a probability of 0.009); when the fighters
    # learnt their own 技 first, 0.996, 0.948 and 0.938 of them stopped, so
    # that 3 fights of a kind pass that order with a probability of at most
    # 0.001.
    treeWithSave
    fights=(
        "$maps/world/shrine.txt"
        "$maps/world/forest.txt --encounter 0"
        "$maps/world/forest.txt --encounter 1"
    )
    for fight in "${fights[@]}"; do
        # shellcheck disable=SC2086 # the words of a fight are its arguments
        alike 1 "$work/tree" $fight --load 0 --player attack
        wellFormed
        grep -q '^turn [0-9]*: アルト 攻撃 ' "$work/lines" || fail "アルト never strikes in \"$fight\""
        for seed in $(seq 1 3); do
            code=0
            # shellcheck disable=SC2086
            "$fast" "$work/tree" $fight --load 0 --player attack --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
            [[ $code == 0 ]] || fail "\"$fight --seed $seed\" exits $code: $(tail -n 1 "$work/out")" \
                "(none of 1000 fights stops; 0.996, 0.948 and 0.938 did with the 技 first)"
        done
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
    # What the game's reader refuses, a name its data lacks and a table
    # naming one are refused input too, named with the document.
    refused 1 "$tree" 'battle{ start{ createEnemy{ name 野ネズミ; }\n' "^battle-sim: .*/fight.txt line 1: must close tag$"
    refused 1 "$tree" 'battle{ start{ createEnemy{ name 無い敵; position 0,0; } over{ result 1; } } }\n' \
        "^battle-sim: .*/fight.txt root/battle/start/createEnemy: unknown enemy \"無い敵\"$"
    [[ ! -s $work/out ]] || fail "a fight with an enemy the data lacks is fought: $(cat "$work/out")"
    refused 1 "$tree" 'encounter{ scene 草原; frequency 100; group{ member 無い敵,0,0; } }\n' \
        "^battle-sim: .*/fight.txt: an encounter names no enemy: \"無い敵\"$" --encounter 0
    refused 1 "$tree" 'battle{ start{ } }\n' "no save to read in slot 23 (savedata/23.sav)" --load 23
    refused 1 "$tree" 'encounter{ none; }\n' "holds no encounter element with groups" --encounter 0
    refused 1 "$tree" 'encounter{ scene 草原; frequency 100; group{ race 獣; } }\n' "has no group 1" --encounter 1
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --player nobody
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --seed --load
    refused 1 "$tree" 'battle{ start{ } }\n' "^battle-sim: cannot read .*/no-table.txt$" --before "$work/no-table.txt"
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
    # A slot whose file is no packed save is damaged, not empty.
    treeWithSave
    echo "no packed save" >"$work/tree/savedata/0.sav"
    refused 1 "$work/tree" 'battle{ start{ } }\n' "the save in slot 0 (savedata/0.sav) is damaged" --load 0
    ;;
*)
    fail "no case $case"
    ;;
esac
echo "battle-sim $case: all checks passed"
