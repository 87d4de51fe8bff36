# Runs cmake on the source with settings the build must refuse, and expects
# each configure to fail with a message that names the fault. One build
# folder serves every case, so the compiler is examined once.
# usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=... -P configure_refusals.cmake
cmake_policy(SET CMP0007 NEW)  # a table's empty pattern is an entry too

set(build ${WORK_DIR}/build)
set(files ${WORK_DIR}/files)
file(REMOVE_RECURSE ${files})
file(MAKE_DIRECTORY ${files})
file(WRITE ${files}/filter.8bf "filter bytes")
file(WRITE ${files}/empty.8tx "")
# Artwork folders: one without its logo, one whose background is a button,
# one whose cursor is an icon, one of the 1x set alone, and one whose 2x logo
# is the 1x one.
set(pictures background.bmp exit.bmp install.bmp finish.bmp logo.bmp selector.bmp hand.cur)
foreach(dir nologo small notcursor onescale wrong2x)
    file(MAKE_DIRECTORY ${files}/${dir})
    foreach(picture IN LISTS pictures)
        file(COPY_FILE ${SOURCE_DIR}/resources/${picture} ${files}/${dir}/${picture})
    endforeach()
endforeach()
file(REMOVE ${files}/nologo/logo.bmp)
file(COPY_FILE ${SOURCE_DIR}/resources/exit.bmp ${files}/small/background.bmp)
file(COPY_FILE ${SOURCE_DIR}/resources/main_icon.ico ${files}/notcursor/hand.cur)
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "\\.(bmp|cur)$" "@2x.\\1" scaled "${picture}")
    file(COPY_FILE ${SOURCE_DIR}/resources/${scaled} ${files}/wrong2x/${scaled})
endforeach()
file(COPY_FILE ${SOURCE_DIR}/resources/logo.bmp ${files}/wrong2x/logo@2x.bmp)

# An icon without its 16 x 16 image.
execute_process(COMMAND python3 ${SOURCE_DIR}/tests/app/make_test_icon.py ${files}/big_only.ico 3C8A5A 32)

# Preset blocks: a whole Sketches block made as a maker makes one, each
# record a byte of its own given as hex digits, and a whole Bouquets block;
# the Sketches one with 100 bytes after its last record; and a 240-byte one
# that ends inside record 4. Program images: an MZ header whose offset at
# 0x3C leads to the PE signature of an x86-64 image, and of an i386 one.
foreach(kind_count "Sketches|64|12|768" "Bouquets|128|16|2048")
    string(REPLACE "|" ";" kind_count "${kind_count}")
    list(GET kind_count 0 kind)
    list(GET kind_count 1 record_size)
    list(GET kind_count 2 count)
    list(GET kind_count 3 block_size)
    set(records)
    foreach(n RANGE 1 ${count})
        math(EXPR byte "${n} + 9")
        string(REPEAT "${byte}" ${record_size} record)
        list(APPEND records ${record})
    endforeach()
    string(TOLOWER ${kind} file_name)
    execute_process(COMMAND python3 ${SOURCE_DIR}/tools/make_preset_block.py ${kind} ${files}/${file_name}.bin
        ${records} RESULT_VARIABLE rc)
    file(SIZE ${files}/${file_name}.bin size)
    if(NOT rc EQUAL 0 OR NOT size EQUAL block_size)
        message(FATAL_ERROR "make_preset_block.py made no ${block_size}-byte ${kind} block")
    endif()
endforeach()
file(READ ${files}/sketches.bin block HEX)
string(REPEAT "7a" 100 tail)
string(REPEAT "73" 240 short)
string(REPEAT "00" 58 header)
foreach(name_hex "sketches_long.bin|${block}${tail}" "short.bin|${short}"
        "image.dll|4d5a${header}400000005045000064860000" "image32.dll|4d5a${header}40000000504500004c010000")
    string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${name_hex}")
    execute_process(COMMAND python3 -c "import sys; open(sys.argv[1], 'wb').write(bytes.fromhex(sys.argv[2]))"
        ${files}/${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

set(filter ${files}/filter.8bf)
string(REPEAT "x" 40 caption40)
# Texts in other scripts are taken; what cannot be shown is not: bytes that
# are no UTF-8, control characters (a tab, C1's NEL), too many characters
# (counted as Windows counts them, not in bytes).
string(ASCII 255 notUtf8)
string(ASCII 9 tab)
string(ASCII 194 133 nextLine)
string(REPEAT "フ" 40 kana40)
set(entry "Glimmerock|Glimmerock|Select")
# Makers' language folders, one fault each: an unknown key, a language of
# the maker's own that leaves keys out, a file that is no UTF-8, a text with
# a tab, a file named for no language, a placeholder its text cannot fill,
# a prompt wider than its room in its language's font, and one as wide
# whose French ';' comes early; words for a component the build lacks, a
# component's caption too long for its field, and one too wide; a form of a
# count German never takes, and a Slovak file (the kit's English words) that
# lacks the form "few" its counts take; Norwegian twice, as no and nb.
foreach(dir typo partial latin1 tab tag placeholder wide semicolon component-missing component-long component-wide
        form-unused form-missing twice button-wide)
    file(MAKE_DIRECTORY ${files}/languages-${dir})
endforeach()
file(WRITE ${files}/languages-button-wide/de.txt "button.install = Installation beginnen\n")
file(WRITE ${files}/languages-typo/de.txt "# Deutsch\nprompt = Zielordner:\npromt = Zielordner:\n")
file(WRITE ${files}/languages-partial/fa.txt "prompt = پوشه را انتخاب کنید:\n")
string(ASCII 233 eLatin1)
file(WRITE ${files}/languages-latin1/fr.txt "prompt = Choisir le r${eLatin1}pertoire :\n")
file(WRITE ${files}/languages-tab/fr.txt "button.exit = Quitter${tab}maintenant\n")
file(WRITE ${files}/languages-tag/xx.txt "prompt = x\n")
file(WRITE ${files}/languages-placeholder/de.txt "folder.failure = {maker}: {path} fehlt.\n")
file(WRITE ${files}/languages-wide/de.txt "prompt = Bitte den Ordner wählen, in den das Setup die Dateien dieser Filter, ihre Vorlagen und ihre Texturen installieren soll:\n")
file(WRITE ${files}/languages-semicolon/fr.txt "prompt = Dossier ; veuillez choisir celui où le programme d'installation doit installer les fichiers de ces filtres :\n")
file(WRITE ${files}/languages-component-missing/de.txt "component.1.caption = Glimmerock-Demo\ncomponent.2.caption = Texturen\n")
file(WRITE ${files}/languages-component-long/ru.txt "component.1.caption = Демонстрационный фильтр Glimmerock Pro 2\n")
file(WRITE ${files}/languages-component-wide/de.txt "component.1.status = Zum Installieren\ncomponent.1.caption = Glimmerock-Demo mit Texturen\n")
file(WRITE ${files}/languages-form-unused/de.txt "more.few = ({count} weitere Elemente konnten nicht installiert werden.)\n")
file(READ ${SOURCE_DIR}/resources/languages/en.txt english)
file(WRITE ${files}/languages-form-missing/sk.txt "${english}")
file(WRITE ${files}/languages-twice/nb.txt "prompt = Velg mappen:\n")
file(WRITE ${files}/languages-twice/no.txt "prompt = Velg mappa:\n")
# ... and texts with ';' and '[' that fit, which the build must carry whole.
file(MAKE_DIRECTORY ${files}/languages-punctuation)
file(WRITE ${files}/languages-punctuation/fr.txt "prompt = Dossier ; cible [choix :\nstatus.exit = Quitter ; [fermer\n")
# Each case: a name, the setting (@@ stands for a semicolon, @< and @> for
# square brackets) and a pattern its message must match (with no semicolon
# or bracket: that would split the list, or run it on).
set(cases
    "caption too long" "-DTARNWICK_COMPONENTS=${caption40}|Glimmerock|Select"
        "caption '${caption40}' has 40 characters"
    "empty component name" "-DTARNWICK_COMPONENTS=Glimmerock demo||Select"
        "has an empty component name"
    "six components" "-DTARNWICK_COMPONENTS=${entry}@@${entry}@@${entry}@@${entry}@@${entry}@@${entry}"
        "6 components. at most 5 check boxes fit above the prompt"
    "name in no installed name" "-DTARNWICK_COMPONENTS=Glimmerock demo|GLIMMEROCK|Select"
        "the component name 'GLIMMEROCK' is in none of the installed names \\(GlimmerockDemo.8bf, Textures03.8tx, Textures04.8tx\\)"
    "not three fields" "-DTARNWICK_COMPONENTS=Glimmerock demo|Glimmerock"
        "is not CAPTION\\|NAME\\|STATUS"
    "artwork without logo" "-DTARNWICK_ARTWORK=${files}/nologo"
        "logo.bmp: missing"
    "background too small" "-DTARNWICK_ARTWORK=${files}/small"
        "background.bmp: 58 x 19. the background must be at least 500 x 292"
    "icon as cursor" "-DTARNWICK_ARTWORK=${files}/notcursor"
        "hand.cur: not a cursor file"
    "unknown scale" "-DTARNWICK_ARTWORK_SCALES=1@@3"
        "TARNWICK_ARTWORK_SCALES: '3' is no scale the installer knows \\(1, 1.25, 1.5, 2, 2.5\\)"
    "scales without 1" "-DTARNWICK_ARTWORK_SCALES=1.5@@2"
        "TARNWICK_ARTWORK_SCALES: '1.5.2' leaves out 1, the 1x set, which every installer carries"
    "empty payload file" "-DTARNWICK_PAYLOAD=GLIMMEROCK__PRO.8BF=${filter}@@TEXTURES05.8TX=${files}/empty.8tx"
        "'TEXTURES05.8TX=${files}/empty.8tx': the file is empty"
    "reserved device name" "-DTARNWICK_PAYLOAD=CON.8BF=${filter}"
        "'CON.8BF=${filter}': its name gives 'Con.8bf', a reserved device name"
    "name ending in a dot" "-DTARNWICK_PAYLOAD=FILTER.=${filter}"
        "'FILTER.=${filter}': its name gives 'Filter.', a file name ending in a dot or space"
    "name ending in a colon" "-DTARNWICK_PAYLOAD=FILTER.8BF:=${filter}"
        "its name gives 'Filter.8bf:', a character that file names cannot hold"
    "two names, one file" "-DTARNWICK_PAYLOAD=GLIMMEROCK__PRO.8BF=${filter}@@GLIMMEROCKPRO.8BF=${filter}"
        "'GLIMMEROCK__PRO.8BF=${filter}' and 'GLIMMEROCKPRO.8BF=${filter}' give one file name to Windows \\('GlimmerockPro.8bf', 'Glimmerockpro.8bf'\\)"
    "payload without components" "-DTARNWICK_PAYLOAD=GLOW__RING.8BF=${filter}@@RING_TEXTURES.8TX=${filter}"
        "TARNWICK_PAYLOAD is the maker's own payload, and it needs its own components.*-DTARNWICK_COMPONENTS=GlowRing\\|GlowRing\\|Select to install GlowRing.Ring Textures\\|Ring Textures\\|Select to install Ring Textures"
    "caption wider than its room" "-DTARNWICK_COMPONENTS=Glow Ring filter, presets and textures|Glimmerock|Select"
        "TARNWICK_COMPONENTS: the caption 'Glow Ring filter, presets and textures' is [0-9]+ pixels wide in the screen's font. the room there is 170 pixels on the 500 x 292 background"
    "caption that fits at 1x alone" "-DTARNWICK_COMPONENTS=WWWWWWWWWWWWWWtttt|Glimmerock|Select"
        "TARNWICK_COMPONENTS: the caption 'WWWWWWWWWWWWWWtttt' fits at 1x but is [0-9]+ pixels wide in the screen's font at 1.5x, where the room is 255 pixels on the 750 x 438 background"
    "finished line wider than its room" "-DTARNWICK_FINISHED=Done.|The plug-ins are installed in every editor found|Restart it."
        "TARNWICK_FINISHED: the finished line 'The plug-ins are installed in every editor found' is [0-9]+ pixels wide in the screen's font. the room there is 226 pixels"
    "maker name with a colon" "-DTARNWICK_MAKER=Quill:moss"
        "TARNWICK_MAKER: 'Quill:moss' holds one of < > : / . \\? \\*, which no folder's name may hold"
    "maker name ending in a dot" "-DTARNWICK_MAKER=Łódź Filters."
        "TARNWICK_MAKER: 'Łódź Filters.' begins or ends with a space or dot, which Windows drops from a folder's name"
    "maker named as a device" "-DTARNWICK_MAKER=Aux"
        "TARNWICK_MAKER: 'Aux' is the name of a device"
    "product name with a colon" "-DTARNWICK_PRODUCT=Photo: Filters Pro"
        "TARNWICK_PRODUCT: 'Photo: Filters Pro' names the uninstaller's folder"
    "product id without a dot" "-DTARNWICK_PRODUCT_ID=ProgramFilesPhoto"
        "TARNWICK_PRODUCT_ID: 'ProgramFilesPhoto' has 1 part"
    "product id part too long" "-DTARNWICK_PRODUCT_ID=Saltmere.ФотофильтрыПрограммаСтудияПро2027Года"
        "TARNWICK_PRODUCT_ID: the part 'ФотофильтрыПрограммаСтудияПро2027Года' of .* has 37 characters, more than the 32 that fit"
    "maker name too long" "-DTARNWICK_MAKER=Ørsted Grafik und Söhne, Bildfilter für alle"
        "TARNWICK_MAKER: 'Ørsted Grafik und Söhne, Bildfilter für alle' has 44 characters, more than the 39 that fit: the maker's name is 1 to 39 characters in any script"
    "icon without 16 x 16" "-DTARNWICK_ICON=${files}/big_only.ico"
        "TARNWICK_ICON: '${files}/big_only.ico': it holds 32 x 32. it needs a 16 x 16 image as well"
    "cursor as icon" "-DTARNWICK_ICON=${SOURCE_DIR}/resources/hand.cur"
        "hand.cur': not an icon file"
    "install page not http" "-DTARNWICK_INSTALL_PAGE=ftp://quillmoss.example/help"
        "TARNWICK_INSTALL_PAGE: 'ftp://quillmoss.example/help' must be an http:// or https:// address"
    "two finished lines" "-DTARNWICK_FINISHED=Done.|Restart your editor."
        "TARNWICK_FINISHED: 'Done.\\|Restart your editor.' must be three lines"
    "short preset block" "-DTARNWICK_PAYLOAD=GLIMMEROCK__PRO.8BF=${filter}@@PRESETS__SKETCHES:BIN=${files}/short.bin"
        "TARNWICK_PAYLOAD: 'PRESETS__SKETCHES:BIN=${files}/short.bin': a Sketches preset block holds 12 records of 64 bytes, 768 in all, but the file has 240: record 4 \\(Portrait04\\) would be cut short at 48 of its 64 bytes, and the installer would write none of them"
    "preset name without its marker" "-DTARNWICK_PAYLOAD=FERNBLUR.8BF=${filter}@@PRESETS__SKETCHES.BIN=${files}/sketches.bin"
        "TARNWICK_PAYLOAD: 'PRESETS__SKETCHES.BIN=${files}/sketches.bin': its name gives 'PresetsSketches.bin', which holds no preset block's marker, so the installer would write it as a file: name it PRESETS__SKETCHES:BIN \\(which gives 'PresetsSketchesbin'\\) to write a Sketches preset block into the registry, or name it PRESETSSKETCHES.BIN to install it as the file 'Presetssketches.bin'"
    "preset words apart without a marker" "-DTARNWICK_PAYLOAD=FERNBLUR.8BF=${filter}@@FERN_PRESETS-BOUQUETS.DAT=${filter}"
        "'FERN_PRESETS-BOUQUETS.DAT=${filter}': its name gives 'Fern Presets-Bouquets.dat', which holds no preset block's marker.* name it PRESETS__BOUQUETS:BIN \\(which gives 'PresetsBouquetsbin'\\) to write a Bouquets preset block into the registry, or name it FERN_PRESETSBOUQUETS.DAT to install it as the file 'Fern Presetsbouquets.dat'"
    "block of another kind's size" "-DTARNWICK_PAYLOAD=FERNBLUR.8BF=${filter}@@PRESETS__SKETCHES:BIN=${files}/bouquets.bin"
        "TARNWICK_PAYLOAD: 'PRESETS__SKETCHES:BIN=${files}/bouquets.bin': a Sketches preset block holds 12 records of 64 bytes, 768 in all, and the file has 2048, the size of a Bouquets block \\(16 records of 128 bytes\\): name it PRESETS__BOUQUETS:BIN if it is a Bouquets block, name it PRESETSSKETCHES.BIN to install it as the file 'Presetssketches.bin', or give this name a Sketches block's file"
    "short block of another kind's size" "-DTARNWICK_PAYLOAD=FERNBLUR.8BF=${filter}@@PRESETS__PATTERNS:BIN=${files}/sketches.bin"
        "TARNWICK_PAYLOAD: 'PRESETS__PATTERNS:BIN=${files}/sketches.bin': a Patterns preset block holds 12 records of 128 bytes, 1536 in all, but the file has 768, the size of a Sketches block \\(12 records of 64 bytes\\): name it PRESETS__SKETCHES:BIN if it is a Sketches block, name it PRESETSPATTERNS.BIN to install it as the file 'Presetspatterns.bin', or give this name a Patterns block's file"
    "two components over one file" "-DTARNWICK_COMPONENTS=Glimmerock|Glimmerock|Select@@Glimmerock demo|GlimmerockDemo|Select"
        "TARNWICK_COMPONENTS: 'GlimmerockDemo.8bf' is taken by the components 'Glimmerock' \\(NAME 'Glimmerock'\\) and 'Glimmerock demo' \\(NAME 'GlimmerockDemo'\\): an item is kept out when any component whose NAME its installed name holds is deselected, even while another is selected. Choose each NAME so that it is in its own items' installed names and in no other component's"
    "name without an extension" "-DTARNWICK_PAYLOAD=FERNBLUR_X86=${filter}"
        "TARNWICK_PAYLOAD: 'FERNBLUR_X86=${filter}': its name gives 'Fernblur X86', a file name without an extension, which no image editor loads"
    "another maker without its site" "-DTARNWICK_MAKER=Progressive Pixel"
        "TARNWICK_MAKER is 'Progressive Pixel': its installer's link needs the maker's own site.*-DTARNWICK_WEBSITE_TEXT=www.progressivepixel.com.*-DTARNWICK_INSTALL_PAGE=none for no link"
    "site text without its page" "-DTARNWICK_WEBSITE_TEXT=www.quillmoss.example"
        "TARNWICK_WEBSITE_TEXT is 'www.quillmoss.example', but TARNWICK_INSTALL_PAGE is not set"
    "maker named as an editor's folder" "-DTARNWICK_MAKER=Plug-Ins"
        "TARNWICK_MAKER: 'Plug-Ins' names a folder on image editors' own paths"
    "title that is no UTF-8" "-DTARNWICK_TITLE=Caf${notUtf8} Filters"
        "TARNWICK_TITLE: 'Caf. Filters' is not UTF-8 text: 1 to 79 characters in any script"
    "prompt with a tab" "-DTARNWICK_PROMPT=Choose${tab}here:"
        "TARNWICK_PROMPT: 'Choose.here:' holds a control character"
    "finished line with a C1 control" "-DTARNWICK_FINISHED=Done.|Restart${nextLine}now|Bye."
        "TARNWICK_FINISHED: 'Done..Restart..now.Bye.' holds a control character"
    "button name with a tab" "-DTARNWICK_EXIT_BUTTON_NAME=Quit${tab}now"
        "TARNWICK_EXIT_BUTTON_NAME: 'Quit.now' holds a control character"
    "caption of 40 kana" "-DTARNWICK_COMPONENTS=${kana40}|Glimmerock|Select"
        "TARNWICK_COMPONENTS: the caption '${kana40}' has 40 characters. 1 to 39 fit"
    "unknown key in a language file" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-typo"
        "${files}/languages-typo/de.txt: line 3: unknown key 'promt' \\(language de\\)"
    "language missing keys" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-partial"
        "${files}/languages-partial/fa.txt: key 'advice.damaged' has no text in language fa"
    "language file not UTF-8" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-latin1"
        "${files}/languages-latin1/fr.txt: line 1 is not UTF-8 text \\(language fr\\)"
    "language text with a tab" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-tab"
        "${files}/languages-tab/fr.txt: key 'button.exit' holds a control character \\(language fr\\)"
    "language file of no language" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-tag"
        "${files}/languages-tag/xx.txt: 'xx' is not a language tag the kit knows"
    "placeholder a text cannot fill" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-placeholder"
        "${files}/languages-placeholder/de.txt: key 'folder.failure' has the placeholder .path., which that text cannot fill \\(language de\\)"
    "language text wider than its room" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-wide"
        "${files}/languages-wide/de.txt: key 'prompt' \\(language de\\): 'Bitte den Ordner .*' is [0-9]+ pixels wide in that language's font. the room there is [0-9]+ pixels"
    "prompt with a semicolon" "-DTARNWICK_PROMPT=Dossier @@ cible :"
        "TARNWICK_PROMPT: 'Dossier . cible :' holds '.', which CMake takes for the separator of a list's items, so the build would cut the text there: a language file \\(TARNWICK_LANGUAGES_DIR\\) can give it, as key 'prompt'"
    "title with a semicolon" "-DTARNWICK_TITLE=Photoscape Filters@@ Setup"
        "TARNWICK_TITLE: 'Photoscape Filters. Setup' holds '.', which CMake takes for the separator of a list's items, so the build would cut the text there Call Stack"
    "button name with a semicolon" "-DTARNWICK_EXIT_BUTTON_NAME=Quitter@@ fermer"
        "TARNWICK_EXIT_BUTTON_NAME: 'Quitter. fermer' holds '.'.* as key 'button.exit'"
    "file name with a colon" "-DTARNWICK_OUTPUT_NAME=Фото:Setup"
        "TARNWICK_OUTPUT_NAME: 'Фото:Setup' must be letters and digits of any script and . _ -, beginning with a letter or digit, without .exe"
    "maker name with a bracket left open" "-DTARNWICK_MAKER=Quill @<moss"
        "TARNWICK_MAKER: 'Quill .moss' holds a '.' without its '.', which makes an item of a CMake list run on over the items after it"
    "prompt with a bracket left open" "-DTARNWICK_PROMPT=Choisir @>le @<dossier :"
        "TARNWICK_PROMPT: 'Choisir .le .dossier :' holds a '.' without its '.'.* as key 'prompt'"
    "components run together by a bracket" "-DTARNWICK_COMPONENTS=Glow @<beta|Glimmerock|Select@@Ring|Textures|Select"
        "TARNWICK_COMPONENTS: 'Glow .beta.Glimmerock.Select.Ring.Textures.Select' runs components together"
    "words for a component the build lacks" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-component-missing"
        "${files}/languages-component-missing/de.txt: key 'component.2.caption' words component 2, but the installer has 1 \\(TARNWICK_COMPONENTS\\) \\(language de\\)"
    "component's caption too long in a language" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-component-long"
        "${files}/languages-component-long/ru.txt: key 'component.1.caption' has 40 characters, more than the 39 that fit \\(language ru\\)"
    "component's caption wider than its room in a language" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-component-wide"
        "${files}/languages-component-wide/de.txt: key 'component.1.caption' \\(language de\\): 'Glimmerock-Demo mit Texturen' is [0-9]+ pixels wide in that language's font. the room there is 170 pixels"
    "button word wider than its button" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-button-wide"
        "${files}/languages-button-wide/de.txt: key 'button.install' \\(language de\\): 'Installation beginnen' is [0-9]+ pixels wide in that language's font. the room there is 58 pixels"
    "worded buttons of the kit's wordless ones" "-DTARNWICK_WORDED_BUTTONS=ON"
        "TARNWICK_WORDED_BUTTONS: the kit's buttons are wordless. give the worded ones in TARNWICK_ARTWORK"
    "form of a count the language never takes" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-form-unused"
        "${files}/languages-form-unused/de.txt: key 'more.few' is a form that counts in language de never take \\(its forms: one, other\\)"
    "form of a count the language takes missing" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-form-missing"
        "${files}/languages-form-missing/sk.txt: key 'more.same.few' has no text in language sk, whose counts take the forms one, few, other: give each of them"
    "one language in two files" "-DTARNWICK_LANGUAGES_DIR=${files}/languages-twice"
        "TARNWICK_LANGUAGES_DIR: ${files}/languages-twice/no.txt and ${files}/languages-twice/nb.txt are the same language \\(0414\\): keep one of them"
    "carried language without a file" "-DTARNWICK_LANGUAGES=en@@fa"
        "TARNWICK_LANGUAGES: language 'fa' has no file fa.txt"
    "carried language of no tag" "-DTARNWICK_LANGUAGES=en@@english"
        "TARNWICK_LANGUAGES: 'english' is not a language tag the kit knows"
    "Cyrillic caption wider than its room" "-DTARNWICK_COMPONENTS=Фильтры, наборы и текстуры Элан|Glimmerock|Select"
        "TARNWICK_COMPONENTS: the caption 'Фильтры, наборы и текстуры Элан' is [0-9]+ pixels wide in the screen's font. the room there is 170 pixels"
)

# Payloads the build takes, with a warning of what would not install as
# meant; the last ones take none. Each has the component below. The hosts a
# plug-in of one width misses come from the installer's host table: some of
# them are named here.
set(components "-DTARNWICK_COMPONENTS=Fernblur|Fern|Select to install Fernblur")
set(proper_payload "FERNBLUR_X86.8BF=${files}/image32.dll@@FERNBLUR_X64.8BF=${files}/image.dll@@PRESETS__SKETCHES:BIN=${files}/sketches.bin")
set(warnings
    "bytes after the last record" "FERNBLUR.8BF=${filter}@@PRESETS__SKETCHES:BIN=${files}/sketches_long.bin"
        "TARNWICK_PAYLOAD: 'PRESETS__SKETCHES:BIN=${files}/sketches_long.bin': a Sketches preset block holds 12 records of 64 bytes, 768 in all, and the file has 868: the installer writes records 1 to 12 and ignores the 100 bytes after Portrait12"
    "program image that is no plug-in" "FERNBLUR.DLL=${files}/image.dll"
        "TARNWICK_PAYLOAD: 'FERNBLUR.DLL=${files}/image.dll': the file is a program image, and its name gives 'Fernblur.dll'"
    "plug-ins of 64 bits alone" "FERNBLUR.8BF=${files}/image.dll@@TEXTURES.8TX=${filter}"
        "TARNWICK_PAYLOAD: every plug-in is 64-bit \\('FERNBLUR.8BF=${files}/image.dll'\\), a width 32-bit image editors cannot load: the installer offers no folder that 32-bit editors record in the 32-bit registry view, and .*PaintShop Pro.*, hosts of either width, get the plug-ins even in a 32-bit edition, which cannot load them. To reach 32-bit editors, add a 32-bit build of each plug-in under a second name, such as FERNBLUR_X86.8BF"
    "plug-ins of 32 bits alone" "FERN_X86.8BF=${files}/image32.dll@@FERN_RING_X86.8BF=${files}/image32.dll"
        "TARNWICK_PAYLOAD: every plug-in is 32-bit \\('FERN_X86.8BF=${files}/image32.dll' and 'FERN_RING_X86.8BF=${files}/image32.dll'\\), a width 64-bit image editors cannot load: the installer offers no folder of the 64-bit hosts Photoshop, .*Paint.NET.*, nor any that 64-bit editors record in the 64-bit registry view, and .*GIMP.*, hosts of either width, get the plug-ins even in a 64-bit edition, which cannot load them. To reach 64-bit editors, add a 64-bit build of each plug-in under a second name, such as FERN_X64.8BF"
    "plug-ins of both widths and a whole block" "${proper_payload}"
        ""
    "the file name the refusal of a markerless block gives" "FERNBLUR.8BF=${filter}@@PRESETSSKETCHES.BIN=${files}/sketches.bin"
        ""
)

# Every case starts from the defaults.
set(reset -UTARNWICK_OUTPUT_NAME -UTARNWICK_LINK_STATUS -UTARNWICK_COMPONENTS -UTARNWICK_ARTWORK -UTARNWICK_ARTWORK_SCALES -UTARNWICK_PAYLOAD -UTARNWICK_MAKER
    -UTARNWICK_ICON -UTARNWICK_INSTALL_PAGE -UTARNWICK_WEBSITE_TEXT -UTARNWICK_FINISHED -UTARNWICK_TITLE
    -UTARNWICK_PROMPT -UTARNWICK_EXIT_BUTTON_NAME -UTARNWICK_LANGUAGES -UTARNWICK_LANGUAGES_DIR -UTARNWICK_PRODUCT
    -UTARNWICK_PRODUCT_ID -UTARNWICK_WORDED_BUTTONS)
function(configure out_rc out_text setting)
    string(REPLACE "@@" ";" setting "${setting}")
    string(REPLACE "@<" "[" setting "${setting}")
    string(REPLACE "@>" "]" setting "${setting}")
    # A further setting's semicolons stay in it.
    set(more)
    foreach(argument IN LISTS ARGN)
        string(REPLACE "@@" "\\;" argument "${argument}")
        list(APPEND more "${argument}")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} ${reset} "${setting}" ${more}
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

configure(rc text -DTARNWICK_TESTS=OFF)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the default settings were refused:\n${text}")
endif()

# run_cases(TABLE CHECK): calls CHECK(NAME SETTING EXPECTED) for each row.
function(run_cases table check)
    list(LENGTH ${table} length)
    math(EXPR last "${length} - 1")
    foreach(i RANGE 0 ${last} 3)
        math(EXPR j "${i} + 1")
        math(EXPR k "${i} + 2")
        list(GET ${table} ${i} name)
        list(GET ${table} ${j} setting)
        list(GET ${table} ${k} expected)
        cmake_language(CALL ${check} "${name}" "${setting}" "${expected}")
    endforeach()
endfunction()

# More settings may follow EXPECTED.
function(expect_refusal name setting expected)
    configure(rc text "${setting}" ${ARGN})
    # CMake wraps long messages: compare on one line.
    string(REGEX REPLACE "[ \n]+" " " flat "${text}")
    if(rc EQUAL 0)
        message(SEND_ERROR "${name}: accepted ${setting}")
    elseif(NOT flat MATCHES "${expected}")
        message(SEND_ERROR "${name}: refused without '${expected}':\n${text}")
    else()
        message(STATUS "${name}: refused")
    endif()
endfunction()

function(expect_warning name payload expected)
    configure(rc text "-DTARNWICK_PAYLOAD=${payload}" "${components}")
    string(REGEX REPLACE "[ \n]+" " " flat "${text}")
    string(REGEX MATCHALL "CMake Warning" warned "${text}")
    list(LENGTH warned count)
    if(NOT rc EQUAL 0)
        message(SEND_ERROR "${name}: refused ${payload}:\n${text}")
    elseif(expected STREQUAL "" AND NOT count EQUAL 0)
        message(SEND_ERROR "${name}: warned of ${payload}:\n${text}")
    elseif(NOT expected STREQUAL "" AND (NOT count EQUAL 1 OR NOT flat MATCHES "CMake Warning.*${expected}"))
        message(SEND_ERROR "${name}: not one warning with '${expected}':\n${text}")
    else()
        message(STATUS "${name}: taken, ${count} warning(s)")
    endif()
endfunction()

run_cases(cases expect_refusal)
expect_refusal("listed scale missing" "-DTARNWICK_ARTWORK_SCALES=1;2"
    "TARNWICK_ARTWORK_SCALES lists 2, but the artwork folder holds no 2x set \\(background@2x.bmp, ...\\) \\(artwork folder '${files}/onescale'\\)"
    "-DTARNWICK_ARTWORK=${files}/onescale")
# A set is checked when it is shipped: with all, the 2x one is.
expect_refusal("wrong size at 2x" "-DTARNWICK_ARTWORK_SCALES=all"
    "TARNWICK_ARTWORK: '${files}/wrong2x': logo@2x.bmp: 40 x 40. at 2x it must be 80 x 80"
    "-DTARNWICK_ARTWORK=${files}/wrong2x")
# A kit's translation that the maker's long name makes too wide: the line
# says what the maker can do.
expect_refusal("kit's text too wide with a maker's long name" "-DTARNWICK_MAKER=Фотофильтры Программа Студия Про 2027"
    "resources/languages/de.txt: key 'link.status' \\(language de\\): 'Website von Фотофильтры .* would cut it: word it in a language file of the maker's \\(TARNWICK_LANGUAGES_DIR\\), or carry fewer languages \\(TARNWICK_LANGUAGES\\)"
    -DTARNWICK_WEBSITE_TEXT=www.foto.example -DTARNWICK_INSTALL_PAGE=https://www.foto.example/
    "-DTARNWICK_LINK_STATUS=Сайт Фотофильтров")
# A maker's two plug-ins, one component's NAME in the other's name: with
# the first unticked the customer who ticked the second got the textures
# alone.
expect_refusal("a maker's two components over one plug-in"
    "-DTARNWICK_PAYLOAD=GLOW.8BF=${filter}@@GLOW__PRO.8BF=${filter}@@TEXTURES05.8TX=${filter}"
    "TARNWICK_COMPONENTS: 'GlowPro.8bf' is taken by the components 'Glow' \\(NAME 'Glow'\\) and 'Glow Pro' \\(NAME 'GlowPro'\\): an item is kept out when any component"
    "-DTARNWICK_COMPONENTS=Glow|Glow|Select@@Glow Pro|GlowPro|Select@@Textures|Textures|Select")
# Worded buttons speak one language: with the kit's languages they are refused.
expect_refusal("worded buttons in several languages" "-DTARNWICK_WORDED_BUTTONS=ON"
    "TARNWICK_WORDED_BUTTONS: worded buttons speak one language, but the installer carries [0-9]+ \\(TARNWICK_LANGUAGES\\)"
    "-DTARNWICK_ARTWORK=${files}/onescale")
run_cases(warnings expect_warning)

# A proper payload builds: the installer is made, and the table of its
# plug-ins' widths it carries names each plug-in with its width.
string(REPLACE "@@" ";" proper "${proper_payload}")
configure(rc text "-DTARNWICK_PAYLOAD=${proper}" "${components}")
if(rc EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target TarnwickSetup --parallel 4
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
endif()
set(carried "")
if(EXISTS ${build}/payload.rc.widths)
    file(STRINGS ${build}/payload.rc.widths carried)
endif()
if(NOT rc EQUAL 0 OR NOT EXISTS ${build}/TarnwickSetup.exe)
    message(SEND_ERROR "a proper payload: not built:\n${text}")
elseif(NOT carried STREQUAL "FERNBLUR_X86.8BF;32;FERNBLUR_X64.8BF;64")
    message(SEND_ERROR "a proper payload: its installer carries the widths '${carried}'")
else()
    message(STATUS "a proper payload: built, with both widths")
endif()

# Settings the build takes: another maker's installer without the link, as
# the refusal of one without its site advises, and texts whose brackets
# close. It is named after the maker, and warned of the kit's pictures,
# which carry the default maker's name. A maker's name outside ASCII names
# the file in its own letters.
configure(rc text "-DTARNWICK_TITLE=Photoglyph @<Pro@> Setup" "-DTARNWICK_MAKER=Photoglyph Works" -DTARNWICK_INSTALL_PAGE=none)
file(READ ${build}/installer-name.txt name)
string(REGEX REPLACE "[ \n]+" " " flat "${text}")
if(NOT rc EQUAL 0 OR NOT name STREQUAL "PhotoglyphWorksSetup.exe\n")
    message(SEND_ERROR "another maker without a link: not taken (${name}):\n${text}")
elseif(NOT flat MATCHES "CMake Warning.*TARNWICK_MAKER is 'Photoglyph Works', but TARNWICK_ARTWORK is empty: the installer shows the kit's own pictures, which carry the name 'Tarnwick'")
    message(SEND_ERROR "another maker with the kit's pictures: not warned:\n${text}")
else()
    message(STATUS "another maker without a link: taken")
endif()
configure(rc text "-DTARNWICK_MAKER=Фотофильтры «Программа» Студия Про 2027" -DTARNWICK_INSTALL_PAGE=none)
file(READ ${build}/installer-name.txt name)
if(NOT rc EQUAL 0 OR NOT name STREQUAL "Фотофильтры«Программа»СтудияПро2027Setup.exe\n")
    message(SEND_ERROR "a maker's name of 39 characters in Cyrillic: not taken (${name}):\n${text}")
else()
    message(STATUS "a maker's name of 39 characters in Cyrillic: taken")
endif()

# A ';' in a language's text reaches the measurement with the rest of the
# text, and a text too wide at every scale is refused once, at the smallest.
configure(rc text "-DTARNWICK_LANGUAGES_DIR=${files}/languages-semicolon")
string(REGEX REPLACE "[ \n]+" " " flat "${text}")
string(REGEX MATCHALL "pixels wide in that language's font" refusals "${flat}")
list(LENGTH refusals count)
if(rc EQUAL 0 OR NOT count EQUAL 1 OR NOT flat MATCHES
   "${files}/languages-semicolon/fr.txt: key 'prompt' \\(language fr\\): 'Dossier . veuillez choisir celui .* de ces filtres :' is [0-9]+ pixels wide in that language's font. the room there is [0-9]+ pixels")
    message(SEND_ERROR "language text with a ';': not refused once, whole:\n${text}")
else()
    message(STATUS "language text with a ';': refused once, whole")
endif()
# Texts with ';' and '[' that fit are carried as written.
configure(rc text "-DTARNWICK_LANGUAGES_DIR=${files}/languages-punctuation")
file(READ ${build}/TarnwickSetup-languages/fr.texts carried)
if(NOT rc EQUAL 0)
    message(SEND_ERROR "texts with ';' and '[' were refused:\n${text}")
elseif(NOT carried MATCHES "\nprompt = Dossier . cible \\[choix :\n" OR NOT carried MATCHES "\nstatus.exit = Quitter . \\[fermer\n")
    message(SEND_ERROR "texts with ';' and '[' not carried whole:\n${carried}")
else()
    message(STATUS "texts with ';' and '[': carried whole")
endif()

configure(rc text -DTARNWICK_TESTS=OFF)
if(NOT rc EQUAL 0)
    message(SEND_ERROR "the default settings were refused after the cases:\n${text}")
endif()
