/*
 * Encodes 16-bit samples to an Ogg Vorbis file in memory. Three header packets go out first; then
 * the samples pass in chunks through the encoder's analysis buffer, come back as blocks, and
 * become packets and finally pages, which are appended to the result. The loop runs until the page
 * marked as the end of the stream has been written.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

namespace SoundMaker {

namespace {

void appendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<unsigned char> oggFile(const Pcm& pcm, int qualityTenths)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // The info struct must be cleared even when the setup fails. The library takes quality as a
    // fraction, so 4 becomes 0.4.
    if (pcm.channels < 1 || vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, qualityTenths / 10.0f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sound-maker");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x534f4c4d);

    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    const std::size_t frames = pcm.frames();
    const std::size_t chunk = 1024;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(chunk, frames - done);
        // Writing 0 frames tells the encoder that the input is over, which makes it mark the last
        // packet; without this the end page would never come and the loop would not stop. Empty
        // input gets here at once.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < pcm.channels; ++c) {
                    // The encoder wants one float array per channel, so the interleaved samples
                    // are pulled apart and scaled to -1 .. 1: 16384 becomes 0.5.
                    buffer[c][i] = pcm.samples[(done + i) * pcm.channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // A chunk need not match a block: it can complete none, one or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) {
                        ended = true;
                    }
                }
            }
        }
    }

    // The block and the analysis state refer to the info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace SoundMaker
