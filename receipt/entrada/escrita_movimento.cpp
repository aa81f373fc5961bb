#include "receipt/entrada/escrita_movimento.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "stock/entrada_estoque.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo::receipt {

namespace {

QString texto(const QVariantMap &r, const QString &c)
{
    const QVariant v = r.value(c);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A text trimmed, or null when blank.
QVariant textoOuNulo(const QVariant &v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant textoOuNulo(const QVariantMap &r, const QString &c)
{
    return textoOuNulo(r.value(c));
}

// A number or date that is not 0, else null.
QVariant naoZero(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    return v.toDouble() == 0 ? QVariant() : v;
}

QVariant naoZero(const QVariantMap &r, const QString &c)
{
    return naoZero(r.value(c));
}

QVariant numero(const QVariantMap &r, const QString &c)
{
    const QVariant v = r.value(c);
    return v.isNull() ? QVariant(0.0) : v;
}

// How the item writer passes a column: as it stands, or by one of the rules above.
enum class Regra : quint8 {
    Valor,
    NaoZero,
    TextoOuNulo,
    Numero,
    Lanc,
    DeclaranteICMS,
    DeclaranteIPI,
    ContaContabil
};

struct Coluna {
    QString nome; // "QTD"
    Regra regra = Regra::Valor;
};

// The columns in the order of their names, so that a map of them is built in its own order: a
// save writes hundreds of items, each with every column.
std::vector<Coluna> colunasOrdenadas(const QStringList &nomes,
                                     const QList<std::pair<Regra, QStringList>> &regras = {})
{
    std::vector<Coluna> lista;
    for (const QString &n : nomes) {
        Coluna c{n, Regra::Valor};
        for (const auto &[regra, colunas] : regras)
            if (colunas.contains(n))
                c.regra = regra;
        lista.push_back(std::move(c));
    }
    std::sort(lista.begin(), lista.end(),
              [](const Coluna &a, const Coluna &b) { return a.nome < b.nome; });
    return lista;
}

const std::vector<Coluna> &colunasItem()
{
    static const std::vector<Coluna> lista = colunasOrdenadas(
        stock::ColunasItemEntrada(),
        {{Regra::NaoZero,
          {u"DT_VAL"_qs, u"VR_VENDA"_qs, u"VR_VENDA_ORIG"_qs, u"COD_FIL_PEDVDA"_qs,
           u"COD_PEDVDA"_qs, u"ITEM_PEDVDA"_qs, u"DT_PRECIFICACAO"_qs, u"QTD_ORIG"_qs,
           u"VRUNIT_ORIG"_qs}},
         {Regra::TextoOuNulo,
          {u"CFOP_NFE"_qs, u"CST"_qs, u"USUARIO_PRECIFICACAO"_qs, u"CST_PIS"_qs,
           u"CST_COFINS"_qs, u"ORIG_MERC"_qs, u"CST_IPI"_qs, u"COD_ENQUAD_IPI"_qs,
           u"UNID_ORIG"_qs}},
         {Regra::Numero,
          {u"QTD"_qs, u"VRUNIT"_qs, u"SALDO"_qs, u"ICMS"_qs, u"RED_BASE_ICMS"_qs,
           u"PERC_IPI"_qs, u"VLR_IPI"_qs, u"VR_TOTAL"_qs, u"ALIQ_PIS"_qs, u"ALIQ_COFINS"_qs,
           u"VR_PIS"_qs, u"VR_COFINS"_qs, u"BC_IPI"_qs, u"BC_PIS"_qs, u"BC_COFINS"_qs}},
         {Regra::Lanc, {u"LANC"_qs}},
         {Regra::DeclaranteICMS, {u"CST_ICMS_ENFDECLARANTE"_qs}},
         {Regra::DeclaranteIPI, {u"CST_IPI_ENFDECLARANTE"_qs}},
         {Regra::ContaContabil, {u"COD_CONTA_CONTABIL"_qs}}});
    return lista;
}

} // namespace

void PRC_ERP_INCLUI_OBSFISCAL(db::Database &db, const PRC_ERP_INCLUI_OBSFISCAL_Args &args)
{
    db::Transaction tx(db);
    const QVariantList chave{args.PCOD_EMP, args.PLANC, args.PITEM, args.PCOD_PROD};
    // The declarant's ST and IPI only count when the item names its own CST for them.
    const bool icmsDeclarante = args.PCST_ICMS.has_value();
    const bool ipiDeclarante = args.PCST_IPI.has_value();
    const double bcSt = icmsDeclarante ? args.PBC_ICMS_ST : 0;
    const double vlSt = icmsDeclarante ? args.PVR_ICMS_ST : 0;
    const double vlIpi = ipiDeclarante ? args.PVLR_IPI : 0;
    const double bcIcms = args.PVL_BC_ICMS, aliq = args.PALIQ_ICMS;
    const double vlIcms = args.PVL_ICMS;
    // The save clears the movement's observations before its items write theirs again.
    if (bcSt == 0 && vlSt == 0 && vlIpi == 0 && bcIcms == 0 && aliq == 0 && vlIcms == 0)
        return;
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM_OBS (COD_EMP, LANC, ITEM, COD_PROD, BC_ST,"
                           " VL_ST, VL_IPI, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            chave + QVariantList{bcSt, vlSt, vlIpi, bcIcms, aliq, vlIcms});
    tx.commit();
}

QVariant CSTDeclaranteICMS(const QVariantMap &item)
{
    const QString d = texto(item, u"CST_ICMS_ENFDECLARANTE"_qs);
    return d.isEmpty() || d == texto(item, u"CST"_qs) ? QVariant() : QVariant(d);
}

QVariant CSTDeclaranteIPI(const QVariantMap &item)
{
    const QString d = texto(item, u"CST_IPI_ENFDECLARANTE"_qs);
    if (d.isEmpty() || d == QLatin1String("00") || texto(item, u"CST_IPI"_qs) != QLatin1String("00"))
        return QVariant();
    return d;
}

QVariantMap ParametrosCabecalhoMovimento(const QVariantMap &h, int lanc,
                                         const OpcoesCabecalhoMovimento &o)
{
    // The freight bill's own columns belong to its window: the movement's alteration leaves
    // them as they are stored.
    static const QStringList doConhecimento{u"TIPO_CTE"_qs, u"TIPO_FRETE"_qs, u"IND_NAT_FRT"_qs,
                                            u"COD_MUN_ORIG"_qs, u"COD_MUN_DEST"_qs};
    QVariantMap r;
    for (const QString &c : stock::ColunasCabecalhoEntrada())
        if (!doConhecimento.contains(c))
            r.insert(c, h.value(c));
    r[u"LANC"_qs] = lanc;
    for (const char *c : {"CFOP", "TIPO", "COBRANCA", "FISCAL", "FLAG", "SERIE", "EMITENTE",
                          "ESPECIE", "ESTOQUE_NF", "NF_USOCONSUMO", "USUARIO_INC"})
        r[QString::fromLatin1(c)] = texto(h, QString::fromLatin1(c));
    for (const char *c : {"LOTE", "COD_PEDIDO", "COD_FIL_DEST", "LANC_COMPLEMENTO"})
        r[QString::fromLatin1(c)] = naoZero(h, QString::fromLatin1(c));
    for (const char *c : {"OBS", "CHAVE_FISCAL_ELETRONICA", "NOME_ARQ_XML_NFE_ENTRADA"})
        r[QString::fromLatin1(c)] = textoOuNulo(h, QString::fromLatin1(c));
    r[u"USUARIO_ALT"_qs] = o.insercao ? QVariant() : QVariant(texto(h, u"USUARIO_ALT"_qs));
    r[u"DATA_ALT"_qs] = o.insercao ? QVariant() : h.value(u"DATA_ALT"_qs);
    // What the header holds, so that saving a movement again keeps its origin and its PIS and
    // COFINS instead of blanking them.
    for (const char *c : {"COD_LANC_ORIG", "VR_PIS", "VR_COFINS"})
        r[QString::fromLatin1(c)] = h.value(QString::fromLatin1(c));
    if (!o.insercao)
        r[u"TIPO_MOVTO_DEVOL"_qs] = naoZero(h, u"TIPO_MOVTO_DEVOL"_qs);
    else if (o.tipoDevolucaoVisivel)
        r[u"TIPO_MOVTO_DEVOL"_qs] = o.tipoDevolucao != 0 ? o.tipoDevolucao : 2;
    else
        r[u"TIPO_MOVTO_DEVOL"_qs] = QVariant();
    const QString integrado = texto(h, u"INTEGRADO_STORE"_qs);
    r[u"INTEGRADO_STORE"_qs] = integrado.isEmpty() ? u"N"_qs : integrado;
    const QVariant ref = h.value(u"CHAVE_FISCAL_ELETRONICA_REF"_qs);
    r[u"CHAVE_FISCAL_ELETRONICA_REF"_qs] =
        ref.isNull() ? QVariant() : QVariant(ref.toString().trimmed());
    const QString linha = o.linhaBoleto.trimmed();
    r[u"COD_BARRAS"_qs] = texto(h, u"COBRANCA"_qs) == QLatin1String("S") && !linha.isEmpty()
                                ? QVariant(linha)
                                : QVariant();
    return r;
}

QVariantMap ParametrosItemMovimento(const QVariantMap &item, int lanc,
                                    const QString &contaContabil)
{
    QVariantMap r;
    PreencheParametrosItemMovimento(r, item, lanc, contaContabil);
    return r;
}

void PreencheParametrosItemMovimento(QVariantMap &parametros, const QVariantMap &item, int lanc,
                                     const QString &contaContabil)
{
    const std::vector<Coluna> &lista = colunasItem();
    if (parametros.size() != qsizetype(lista.size())) {
        parametros = QVariantMap();
        for (const Coluna &c : lista)
            parametros.insert(parametros.cend(), c.nome, QVariant());
    }
    const QString conta = contaContabil.trimmed();
    // The item's columns, the writer's and the map's all in name order: one walk over them.
    auto proximo = item.cbegin();
    auto destino = parametros.begin();
    for (const Coluna &c : lista) {
        if (destino.key() != c.nome) {
            // Not a map this function filled: filled anew.
            parametros = QVariantMap();
            PreencheParametrosItemMovimento(parametros, item, lanc, contaContabil);
            return;
        }
        while (proximo != item.cend() && proximo.key() < c.nome)
            ++proximo;
        const QVariant dado =
            proximo != item.cend() && proximo.key() == c.nome ? proximo.value() : QVariant();
        QVariant v;
        switch (c.regra) {
        case Regra::Valor:
            v = dado;
            break;
        case Regra::NaoZero:
            v = naoZero(dado);
            break;
        case Regra::TextoOuNulo:
            v = textoOuNulo(dado);
            break;
        case Regra::Numero:
            v = dado.isNull() ? QVariant(0.0) : dado;
            break;
        case Regra::Lanc:
            v = lanc;
            break;
        case Regra::DeclaranteICMS:
            v = CSTDeclaranteICMS(item);
            break;
        case Regra::DeclaranteIPI:
            v = CSTDeclaranteIPI(item);
            break;
        case Regra::ContaContabil:
            v = conta.isEmpty() ? QVariant() : QVariant(conta);
            break;
        }
        *destino = std::move(v);
        ++destino;
    }
}

PRC_ERP_INCLUI_OBSFISCAL_Args ParametrosObsFiscalItem(const QVariantMap &item,
                                                      const QVariantMap &obs, int lanc)
{
    const auto opcional = [](const QVariant &v) {
        return v.isNull() ? std::optional<QString>() : std::optional<QString>(v.toString());
    };
    return {.PCOD_EMP = item.value(u"COD_EMP"_qs).toInt(),
            .PLANC = lanc,
            .PITEM = item.value(u"ITEM"_qs).toInt(),
            .PCOD_PROD = texto(item, u"PRODUTO"_qs).toInt(),
            .PCST_ICMS = opcional(CSTDeclaranteICMS(item)),
            .PCST_IPI = opcional(CSTDeclaranteIPI(item)),
            .PBC_ICMS_ST = numero(item, u"BC_ICMS_ST"_qs).toDouble(),
            .PVR_ICMS_ST = numero(item, u"VR_ICMS_ST"_qs).toDouble(),
            .PVLR_IPI = numero(item, u"VLR_IPI"_qs).toDouble(),
            .PVL_BC_ICMS = numero(obs, u"VL_BC_ICMS"_qs).toDouble(),
            .PALIQ_ICMS = numero(obs, u"ALIQ_ICMS"_qs).toDouble(),
            .PVL_ICMS = numero(obs, u"VL_ICMS"_qs).toDouble()};
}

} // namespace tarvo::receipt
