// libFuzzer target: any bytes as the geocoding service's position document, read and its
// coordinates judged as the customer's position would be stored.

#include "framework/app/geolocalizador.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::app;
    fuzz::refusalAllowed([&] {
        const PosicaoGeografica p = LeDadosRet(fuzz::bytesOf(data, size));
        QString motivo;
        (void)CoordenadaGeolocalizacao(p.X, EixoGeolocalizacao::Latitude, &motivo);
        (void)CoordenadaGeolocalizacao(p.Y, EixoGeolocalizacao::Longitude, &motivo);
    });
    return 0;
}
