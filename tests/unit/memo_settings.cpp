// Compiled by CTest, never built: a memo's description with the settings the command line gives,
// each the one the layer supports unless a -D says otherwise.

#include "vcl/stdctrls.h"

#ifndef READ_ONLY
#define READ_ONLY true
#endif
#ifndef WANT_RETURNS
#define WANT_RETURNS false
#endif
#ifndef WORD_WRAP
#define WORD_WRAP false
#endif
#ifndef CHARSET
#define CHARSET DEFAULT_CHARSET
#endif

constexpr TMemoDescription Memo {
    .Font = {.Name = "Terminal", .Height = -12, .Charset = CHARSET},
    .ReadOnly = READ_ONLY,
    .WantReturns = WANT_RETURNS,
    .WordWrap = WORD_WRAP,
};
