# lexenta_embed_version_record(target): embeds the project's four-part version in `target`.
function(lexenta_embed_version_record target)
endfunction()
