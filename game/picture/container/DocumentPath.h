#pragma once

class String;

namespace Picture {

// The path of a picture document as the container compares and opens it:
// "." segments and doubled separators dropped, a ".." taking back the folder
// before it, '/' between folders ('\' counts as one too, outside two-byte
// characters). Different spellings of one document then read the same, so
// an include cycle is seen whatever way the include names the file. The
// result is cut at the picture paths' 256 bytes.
void normaliseDocumentPath(String& out, const char* path);

} // namespace Picture
