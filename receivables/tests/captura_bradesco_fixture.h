#pragma once

// A Bradesco portfolio "09 - SEM REGISTRO" on the pack engine and its CNAB 400 return settling
// each given boleto in full (R$ 100,00 credited 03/12/26), written into `pasta`; the request
// captures it in cash. For the capture's plan tests over a company's history.

#include "collection/captura_liquidacao.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "receivables/baixa_receber.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/retorno_cnab400.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <initializer_list>
#include <utility>

namespace tarvo::receivables::testing {

inline PedidoCapturaLiquidacao PreparaCapturaBradesco(db::Database &db, const QString &pasta,
                                                      const QList<int> &boletos,
                                                      const UsuarioBaixa &usuario)
{
    using namespace Qt::StringLiterals;
    QDir().mkpath(pasta);
    for (int boleto : boletos)
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN, COD_CAR,"
                " VLR_BOLETO, DT_VENCTO) VALUES (1, ?, ?, '237', '09', 100, ?)"_s,
                {boleto, boleto, QDate(2026, 12, 1).startOfDay()});
    db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
            " COD_CEDENTE, CONTACORRENTE, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP)"
            " VALUES (1, '237', '09', 'SEM REGISTRO', 'ACBR', '1234567', '00045678', ?, '.RET',"
            " '.CAP')"_s,
            {pasta});
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
            " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
            {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
    QList<QByteArray> detalhes;
    for (int boleto : boletos) {
        QByteArray l(400, ' ');
        for (const auto &[pos, texto] : std::initializer_list<std::pair<int, QByteArray>>{
                 {1, "1"},
                 {109, "06"},
                 {111, "021226"},
                 {127, QByteArray::number(boleto).rightJustified(19, '0')},
                 {153, "0000000010000"},
                 {166, "23701234"},
                 {241, "0000000000000"},
                 {254, "0000000010000"},
                 {267, "0000000000000"},
                 {296, "031226"}})
            l = poe(l, pos, texto);
        detalhes << l;
    }
    QFile arquivo(QDir(pasta).filePath(u"CN0312.A.RET"_s));
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Error(u"Não foi possível gravar o retorno de teste."_s);
    arquivo.write(bytesRetorno(registrosRetorno400("237", detalhes, {{27, "00000000000001234567"}})));
    arquivo.close();
    PedidoCapturaLiquidacao p;
    p.usuario = usuario;
    p.codUsuario = 1;
    p.banco = u"237"_s;
    p.carteira = u"09 -SEM REGISTRO"_s;
    p.arquivo = u"CN0312.A.RET"_s;
    p.formaPagto = u"001-DINHEIRO"_s;
    return p;
}

} // namespace tarvo::receivables::testing
