#pragma once

namespace standin {

// Server discovery: a client sends the 4-byte datagram holding 666 in little-endian order to the
// server port; the stand-in answers its sender with the same 4 bytes. Any other datagram is
// ignored. Reads one datagram from the UDP socket and answers it when it is a discovery request.
void answerDiscovery(int udpSocket);

} // namespace standin
