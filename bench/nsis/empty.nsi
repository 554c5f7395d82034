; The anchor of the stub's size: the smallest 64-bit Unicode installer NSIS
; makes, one empty section, default compressor.
;   makensis -DOUT_FILE=empty.exe empty.nsi
Unicode true
Target amd64-unicode
Name "Empty"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
Section
SectionEnd
