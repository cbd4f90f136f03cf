# The logo bitmaps 140 and 141, drawn by tools/make_logo.cpp (rerun it to change them).
glim_embed(glimview_code ${PROJECT_SOURCE_DIR}/resources/logo/logo140.dib kLogo140Dib)
glim_embed(glimview_code ${PROJECT_SOURCE_DIR}/resources/logo/logo141.dib kLogo141Dib)
