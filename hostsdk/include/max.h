// Stand-in for the host SDK's umbrella header (max.h), as a plug-in includes it.
#pragma once

#include <assetmanagement.h>
#include <bitmap.h>
#include <custcont.h>
#include <ifnpub.h>
#include <imtl.h>
#include <iparamb2.h>
#include <maxapi.h>
#include <maxtypes.h>
#include <mentalray.h>
#include <ref.h>
