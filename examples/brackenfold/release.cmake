# Brackenfold Labs' release of two products: the Embertrace filter, and the
# Silkfold filter with its texture library, a check box for each.
#   bash tools/release.sh --ca ~/brackenfold/keys/ca.pem ~/brackenfold/release.cmake
# Paths are taken from this file's folder; a -D setting on release.sh's
# command line overrides the one here.

set(TARNWICK_MAKER "Brackenfold")
set(TARNWICK_TITLE "Brackenfold Labs : Installation")
set(TARNWICK_WEBSITE_TEXT "www.brackenfold.example")
set(TARNWICK_INSTALL_PAGE "https://www.brackenfold.example/install.htm")

set(TARNWICK_PAYLOAD
    "EMBERTRACE.8BF=files/embertrace.8bf"
    "SILKFOLD.8BF=files/silkfold.8bf"
    "SILKFOLD__TEXTURES.8TX=files/silkfold_textures.8tx")
set(TARNWICK_COMPONENTS
    "Embertrace filter|Embertrace|Select to install the Embertrace filter"
    "Silkfold filter and textures|Silkfold|Select to install Silkfold and its textures")
set(TARNWICK_ARTWORK artwork)

set(TARNWICK_VERSION 2.1.0)
set(TARNWICK_COMPANY "Brackenfold Labs")
set(TARNWICK_PRODUCT "Brackenfold filters")
set(TARNWICK_DESCRIPTION "Brackenfold filters installer")
set(TARNWICK_COPYRIGHT "Copyright 2026 Brackenfold Labs")

# The key stays out of version control; its password never goes on a
# command line.
set(TARNWICK_SIGN_PKCS12 keys/brackenfold.p12)
set(TARNWICK_SIGN_PASSWORD_FILE keys/password.txt)
