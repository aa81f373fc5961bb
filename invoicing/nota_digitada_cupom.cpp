#include "invoicing/nota_digitada_cupom.h"

#include "framework/db/database.h"
#include "framework/db/value_slices.h"

#include <QSqlQuery>

#include <map>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString cfopDoItem(const ItemRascunhoNf &item)
{
    return item.campos.value(u"CFOP_NFS"_s).toString().trimmed();
}

bool preenchido(const RegistroNf &r, const QString &coluna)
{
    return !r.value(coluna).toString().trimmed().isEmpty();
}

} // namespace

ClasseCfopNf ClassificaCfopNf(db::Database &db, const NotaDigitada &nota)
{
    QStringList cfops;
    for (const ItemRascunhoNf &item : nota.itens) {
        const QString cfop = cfopDoItem(item);
        if (!cfop.isEmpty() && !cfops.contains(cfop))
            cfops << cfop;
    }
    if (cfops.isEmpty()) {
        const QString cabecalho = nota.cabecalho.value(u"CFOP"_s).toString().trimmed();
        if (cabecalho.isEmpty())
            return ClasseCfopNf::Nenhuma;
        cfops << cabecalho;
    }
    // One read for all the invoice's CFOPs; the items' order then picks the first registered.
    std::map<QString, QString> tipos;
    db::forEachSlice(cfops, [&](const QString &marcadores, const QVariantList &valores) {
        QSqlQuery q = db.exec(u"SELECT CFOP, TIPO FROM NF_CFOP WHERE CFOP IN ("_s + marcadores +
                                  u") AND TIPO IN ('0', '1') AND VALIDA_CFOP = 'S'"_s,
                              valores);
        while (q.next())
            tipos[q.value(0).toString().trimmed()] = q.value(1).toString().trimmed();
    });
    for (const QString &cfop : cfops) {
        const auto it = tipos.find(cfop);
        if (it != tipos.end())
            return it->second == u"0"_s ? ClasseCfopNf::Devolucao : ClasseCfopNf::Cupom;
    }
    return ClasseCfopNf::Nenhuma;
}

QList<int> PedidosVinculados(const NotaDigitada &nota)
{
    QList<int> pedidos;
    for (const RegistroNf &p : nota.pedidos) {
        const QVariant cod = p.value(u"COD_PED"_s);
        if (!cod.isNull() && !pedidos.contains(cod.toInt()))
            pedidos << cod.toInt();
    }
    return pedidos;
}

bool PedidoTemCupomPDV(db::Database &db, int empresa, const QList<int> &pedidos)
{
    bool tem = false;
    db::forEachSlice(pedidos, [&](const QString &marcadores, const QVariantList &valores) {
        if (tem)
            return;
        QVariantList params{empresa};
        params << valores;
        tem = db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO P"
                        " JOIN PV_PEDIDO_AUX_CUPOM A ON A.COD_EMP = P.COD_EMP"
                        " AND A.COD_PED = P.COD_PED"
                        " WHERE P.COD_EMP = ? AND P.COD_PED IN ("_s +
                            marcadores +
                            u") AND TRIM(COALESCE(P.NUMVENPDV, '')) <> ''"
                            " AND TRIM(COALESCE(A.CHV_CFE, '')) <> ''"_s,
                        params)
                  .toInt() > 0;
    });
    return tem;
}

std::optional<RecusaNf> ValidaCFOPDevolucaoCupom(db::Database &db, const NotaDigitada &nota)
{
    const ClasseCfopNf classe = ClassificaCfopNf(db, nota);
    // The older single link in the header counts as a referenced returned invoice.
    const bool temDevolucao =
        !nota.devolucoesRef.empty() || preenchido(nota.cabecalho, u"NFE_CHAVEACESSO_NFDEVOL"_s);
    if (!preenchido(nota.cabecalho, u"NFE_CHAVEACESSO_NFCOMP"_s)) {
        if (classe == ClasseCfopNf::Devolucao && !temDevolucao)
            return RecusaNf{u"Nota fiscal possui produto(s) com CFOP de devolução e não foi "
                            "informada NF devolvida. Verifique o lançamento!"_s,
                            QLatin1Char('I'), PaginaReferencias};
        if (classe != ClasseCfopNf::Devolucao && temDevolucao)
            return RecusaNf{u"Nota fiscal possui informação de NF devolvida e contém produto(s) "
                            "com CFOP inválido para este tipo de operação. Verifique o "
                            "lançamento!"_s,
                            QLatin1Char('I')};
    }
    const bool temCupom = !nota.cuponsRef.empty();
    if (classe == ClasseCfopNf::Cupom) {
        if (temCupom || PedidoTemCupomPDV(db, nota.codEmp, PedidosVinculados(nota)))
            return std::nullopt;
        return RecusaNf{u"Nota fiscal possui produto(s) com CFOP relativo a operação registrada "
                        "em ECF mas não possui cupom referenciado! Verifique o lançamento!"_s,
                        QLatin1Char('I'), PaginaReferencias};
    }
    if (temCupom)
        return RecusaNf{u"Nota fiscal possui cupom fiscal referenciado e contém produto(s) com "
                        "CFOP inválido para este tipo de operação! Verifique o lançamento!"_s,
                        QLatin1Char('I')};
    return std::nullopt;
}

} // namespace tarvo::invoicing
