#pragma once

// The boleto engine of one bank reading any bytes as a return file (CNAB 240 or 400 by the
// first record's length). The first byte says whether the assignor comes from the file or must
// match the portfolio's.

#include "collection/engine/ry_boleto.h"
#include "tools/fuzz/fuzz_input.h"

#include <QBuffer>

namespace tarvo::fuzz {

inline void readBankReturn(collection::engine::TRyTipoCobranca bank, const uint8_t *data,
                           size_t size)
{
    using namespace collection::engine;
    QByteArray bytes = bytesOf(data, size);
    TRyBoleto b;
    b.setToday(QDate(2024, 5, 10));
    b.Banco().SetTipoCobranca(bank);
    TRyCedente &c = b.Cedente();
    c.Nome = QStringLiteral("Distribuidora Exemplo Ltda");
    c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.SetAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.SetConta(QStringLiteral("130012345"));
    c.ContaDigito = QStringLiteral("6");
    c.CodigoCedente = QStringLiteral("1234567");
    c.CodigoTransmissao = QStringLiteral("123400001234567");
    b.LeCedenteRetorno = pick(bytes, 2) == 1;
    b.NomeArqRetorno = QStringLiteral("retorno.ret");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    refusalAllowed([&] { b.LerRetorno(&buffer); });
}

} // namespace tarvo::fuzz
