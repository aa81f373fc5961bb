#include "taxbooks/efd/sped_bloco_c_consumidor.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_fiscal_generator.h"

#include <QDateTime>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// A NULL is empty on both engines (PostgreSQL hands a null integer back as "0" text).
QString texto(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

double numero(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    return r.value(linha, s(coluna)).toDouble();
}

// A column as the writer takes it: null stays null, texts are trimmed, numbers pass as read.
QVariant campo(const db::RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return v;
}

QDate dia(const QVariant &v)
{
    const QDateTime d = db::toDateTime(v);
    return d.isValid() ? d.date() : db::toDate(v);
}

db::RowSet consulta(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

// The rate totals of a reduction Z, as the reduction's window keeps them.
struct ColunaAliquota {
    const char *base;
    const char *imposto;
    double aliquota;
};
constexpr ColunaAliquota kAliquotas[] = {
    {"ALIQ_0_BC_ICMS", "ALIQ_0_IMPOSTO", 0},    {"ALIQ_45_BC_ICMS", "ALIQ_45_IMPOSTO", 4.5},
    {"ALIQ_7_BC_ICMS", "ALIQ_7_IMPOSTO", 7},    {"ALIQ_94_BC_ICMS", "ALIQ_94_IMPOSTO", 9.4},
    {"ALIQ_11_BC_ICMS", "ALIQ_11_IMPOSTO", 11}, {"ALIQ_112_BC_ICMS", "ALIQ_112_IMPOSTO", 11.2},
    {"ALIQ_12_BC_ICMS", "ALIQ_12_IMPOSTO", 12}, {"ALIQ_133_BC_ICMS", "ALIQ_133_IMPOSTO", 13.3},
    {"ALIQ_18_BC_ICMS", "ALIQ_18_IMPOSTO", 18}, {"ALIQ_25_BC_ICMS", "ALIQ_25_IMPOSTO", 25},
};

// One line of C850 or C890: the items of a tax situation, CFOP and rate.
struct Analitico {
    QString cst, cfop;
    double aliquota = 0, operacao = 0, base = 0, icms = 0;
};
using ChaveAnalitico = std::tuple<QString, QString, double>;

void somaItem(std::map<ChaveAnalitico, Analitico> &grupos, const db::RowSet &itens, qsizetype i)
{
    const QString cst = texto(itens, i, "SIT_TRIB");
    const QString cfop = texto(itens, i, "CFOP");
    const double aliq = numero(itens, i, "ALIQ_ICMS");
    Analitico &a = grupos[{cst, cfop, aliq}];
    a.cst = cst;
    a.cfop = cfop;
    a.aliquota = aliq;
    a.operacao += numero(itens, i, "VR_TOTAL");
    a.base += numero(itens, i, "BC_ICMS");
    a.icms += numero(itens, i, "VR_ICMS");
}

void escreveAnaliticos(const BlocoCConsumidorSped::Escreve &registro, const QString &reg,
                       const std::map<ChaveAnalitico, Analitico> &grupos)
{
    for (const auto &par : grupos) {
        const Analitico &a = par.second;
        registro(reg, {a.cst, a.cfop, a.aliquota, ArredondaValor(a.operacao, 2),
                       ArredondaValor(a.base, 2), ArredondaValor(a.icms, 2), QVariant()});
    }
}

// The printer and day a row of the printers' coupons belongs to.
bool daReducao(const db::RowSet &r, qsizetype i, const QString &caixa, const QDate &d)
{
    return texto(r, i, "COD_CAIXA") == caixa && dia(r.value(i, s("DT_DOC"))) == d;
}

// Rule: the fiscal printers' coupons are the orders captured from ECF registers (PV_CAIXAS
// with TIPO_EMISSAO 0): those of the branch whose day falls in the period and that carry the
// register and a NUMVENPDV. The register's code is the printer the reduction Z names
// (NF_TOTECF.COD_CXA); a rate of 97 to 99 is the register's code for a total without rate.
const char *const kCuponsEcf =
    " FROM PV_PEDIDO P JOIN PV_CAIXAS C ON C.COD_EMP = P.COD_EMP AND C.COD_CAIXA = P.COD_CAIXA"
    " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.DATA >= ? AND P.DATA < ?"
    " AND P.NUMVENPDV IS NOT NULL AND P.NUMVENPDV <> '' AND COALESCE(C.TIPO_EMISSAO, 0) = 0";
const char *const kAliquotaItem = "CASE WHEN I.PERC_ICMS >= 97 THEN 0 ELSE I.PERC_ICMS END";
// The coupons' items, reached from the period's orders by the items' key: without statistics a
// plain join may read every item of the company first.
const char *const kItensDosCupons =
    " FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
    " JOIN PV_CAIXAS C ON C.COD_EMP = P.COD_EMP AND C.COD_CAIXA = P.COD_CAIXA"
    " LEFT JOIN PV_PED_ITEM_IMPOSTO T ON T.COD_EMP = I.COD_EMP AND T.COD_PED = I.COD_PED"
    " AND T.ITEM = I.ITEM WHERE I.COD_EMP = ? AND I.COD_PED IN (SELECT P.COD_PED";

QVariantList periodoCupons(int empresa, int filial, const QDate &inicio, const QDate &fim)
{
    return {empresa, filial, QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))};
}

QString itensDosCupons()
{
    return QString::fromLatin1(kItensDosCupons) + QString::fromLatin1(kCuponsEcf) + u')';
}

bool cancelado(const db::RowSet &cupons, qsizetype i)
{
    return texto(cupons, i, "SITUACAO") == u"C";
}

} // namespace

QString serieSatDaChave(const QString &chave)
{
    const QString c = chave.trimmed();
    return c.size() == 44 ? c.mid(22, 9) : QString();
}

QList<TotalizadorReducaoZ> totalizadoresReducaoZ(const db::RowSet &r, qsizetype linha)
{
    QList<TotalizadorReducaoZ> t;
    int n = 0;
    for (const ColunaAliquota &a : kAliquotas) {
        const double base = numero(r, linha, a.base);
        if (base <= 0)
            continue;
        ++n;
        TotalizadorReducaoZ z;
        z.numero = n;
        z.codigo = QStringLiteral("%1T%2")
                       .arg(n, 2, 10, QChar(u'0'))
                       .arg(qRound(a.aliquota * 100), 4, 10, QChar(u'0'));
        z.valor = base;
        z.analitico = true;
        z.cst = s("000");
        z.aliquota = a.aliquota;
        z.imposto = numero(r, linha, a.imposto);
        t << z;
    }
    // substitution, exemption and non-incidence; then cancellations and discounts, which no
    // tax situation breaks down
    const struct {
        const char *coluna, *codigo, *cst;
        bool analitico;
    } outros[] = {{"VR_SUBST_TRIB_F", "F1", "060", true},
                  {"VR_ISENCAO_I", "I1", "040", true},
                  {"VR_NAOINCID_N", "N1", "041", true},
                  {"VLR_TOT_CANC", "Can-T", "", false},
                  {"VLR_TOT_DESC", "DT", "", false}};
    for (const auto &o : outros) {
        const double valor = numero(r, linha, o.coluna);
        if (valor <= 0)
            continue;
        TotalizadorReducaoZ z;
        z.codigo = s(o.codigo);
        z.valor = valor;
        z.analitico = o.analitico;
        z.cst = s(o.cst);
        t << z;
    }
    return t;
}

void BlocoCConsumidorSped::carregaReducoesZ()
{
    QStringList colunas{s("T.COD_CXA"),         s("T.DATA"),         s("T.CONT_REDUCAO"),
                        s("T.CONT_REINICIO"),   s("T.CONT_FIM"),     s("T.VLR_TOTAL"),
                        s("T.VLR_VENDA_BRT"),   s("T.VLR_TOT_CANC"), s("T.VLR_TOT_DESC"),
                        s("T.VR_SUBST_TRIB_F"), s("T.VR_ISENCAO_I"), s("T.VR_NAOINCID_N"),
                        s("C.MODIMPECF"),       s("C.NR_SERIE_EQP"), s("C.CFOP")};
    for (const ColunaAliquota &a : kAliquotas)
        colunas << s("T.") + s(a.base) << s("T.") + s(a.imposto);
    // Rule: the branch's reductions Z of the period, each with its register (a register
    // without one in the period has nothing to declare; an NFC-e register keeps none).
    reducoes_ = consulta(
        ctx_.db,
        s("SELECT ") + colunas.join(s(", ")) +
            s(" FROM NF_TOTECF T LEFT JOIN PV_CAIXAS C ON C.COD_EMP = T.COD_EMP"
              " AND C.COD_CAIXA = T.COD_CXA WHERE T.COD_EMP = ?"
              " AND T.COD_FIL = ? AND T.DATA >= ? AND T.DATA <= ?"
              " AND COALESCE(C.TIPO_EMISSAO, 0) <> 2"
              " ORDER BY T.COD_CXA, T.DATA"),
        {ctx_.param.empresa, ctx_.param.CodFilial, ctx_.param.DataInicial, ctx_.param.DataFinal});
}

db::RowSet PRC_ERP_CONS_C425(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM)
{
    return consulta(db,
                    s("SELECT P.COD_CAIXA, P.DATA AS DT_DOC, ") + s(kAliquotaItem) +
                        s(" AS ALIQ_ICMS, I.COD_PROD AS COD_ITEM, SUM(I.QTD) AS QTD, I.UNID,"
                          " SUM(I.VR_TOTAL) AS VL_ITEM, SUM(COALESCE(T.VR_PIS, 0)) AS VL_PIS,"
                          " SUM(COALESCE(T.VR_COFINS, 0)) AS VL_COFINS") +
                        itensDosCupons() +
                        s(" AND P.SITUACAO = 'F' AND COALESCE(I.CANCELADO, 'N') <> 'S'"
                          " GROUP BY P.COD_CAIXA, P.DATA, ") + s(kAliquotaItem) +
                        s(", I.COD_PROD, I.UNID ORDER BY P.COD_CAIXA, P.DATA, I.COD_PROD"),
                    QVariantList{PCOD_EMP} + periodoCupons(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM));
}

db::RowSet SP_ERP_CONS_C460(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                            const QDate &PDT_FIM)
{
    db::RowSet r = consulta(
        db,
        s("SELECT P.COD_CAIXA, P.DATA AS DT_DOC, P.COD_PED AS ID_C100, CASE WHEN P.SITUACAO ="
          " 'C' THEN '02' ELSE '00' END AS COD_SIT, P.NUMVENPDV AS NUM_DOC, P.VR_PEDIDO AS VL_DOC") +
            s(kCuponsEcf) + s(" ORDER BY P.COD_CAIXA, P.DATA, P.COD_PED"),
        periodoCupons(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM));
    // The coupon's number is the sale's part of its identity (before the register's).
    const qsizetype numero = r.requireColumn(s("NUM_DOC"));
    for (QVariantList &linha : r.rows)
        linha[numero] = linha[numero].toString().section(u'-', 0, 0).trimmed();
    return r;
}

db::RowSet SP_ERP_CONS_C470(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                            const QDate &PDT_FIM)
{
    return consulta(db,
                    s("SELECT I.COD_PED AS ID_C100, I.COD_PROD AS COD_ITEM, I.QTD, I.UNID,"
                      " I.VR_TOTAL AS VL_ITEM, T.SIT_TRIB AS CST_ICMS, COALESCE(T.CFOP, C.CFOP)"
                      " AS CFOP, ") +
                        s(kAliquotaItem) + s(" AS ALIQ_ICMS") + itensDosCupons() +
                        s(" AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.COD_PED, I.ITEM"),
                    QVariantList{PCOD_EMP} + periodoCupons(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM));
}

// Read once for the period, not per reduction or partial total.
void BlocoCConsumidorSped::carregaCuponsEcf(bool perfilB)
{
    perfilB_ = perfilB;
    const TParamGeracao &p = ctx_.param;
    const RotinasSped &rotinas = p.rotinas;
    if (perfilB) {
        itensEcf_ = rotinas.C425(ctx_.db, p.empresa, p.CodFilial, p.DataInicial, p.DataFinal);
        return;
    }
    cuponsEcf_ = rotinas.C460(ctx_.db, p.empresa, p.CodFilial, p.DataInicial, p.DataFinal);
    if (!cuponsEcf_.isEmpty())
        itensCuponsEcf_ = rotinas.C470(ctx_.db, p.empresa, p.CodFilial, p.DataInicial, p.DataFinal);
}

// What the printers' records will name: the reductions walked as they will be written.
std::set<QString> BlocoCConsumidorSped::itens() const
{
    std::set<QString> r;
    escreveReducoesZ([&r](const QString &reg, const QVariantList &campos) {
        if ((reg == u"C425" || reg == u"C470") && !campos.value(0).toString().isEmpty())
            r.insert(campos.value(0).toString());
    });
    return r;
}

std::set<QString> BlocoCConsumidorSped::unidades() const
{
    std::set<QString> r;
    escreveReducoesZ([&r](const QString &reg, const QVariantList &campos) {
        const QString u = campos.value(reg == u"C425" ? 2 : 3).toString();
        if ((reg == u"C425" || reg == u"C470") && !u.isEmpty())
            r.insert(u);
    });
    return r;
}

void BlocoCConsumidorSped::carregaCuponsSat(bool porCupom)
{
    porCupom_ = porCupom;
    const QString periodo = s(" WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND A.DATA_CFE >= ?"
                              " AND A.DATA_CFE < ? AND COALESCE(A.CHV_CFE, '') <> ''");
    const QVariantList valores{ctx_.param.empresa, ctx_.param.CodFilial,
                               QDateTime(ctx_.param.DataInicial, QTime(0, 0)),
                               QDateTime(ctx_.param.DataFinal.addDays(1), QTime(0, 0))};
    // Rule: the CF-e SAT of the branch's point-of-sale orders issued in the period; a
    // cancelled order's coupon is a cancelled coupon.
    cupons_ = consulta(ctx_.db,
                       s("SELECT A.COD_PED, A.NUM_CFE, A.CNPJ_CPF, A.CHV_CFE, A.DATA_CFE,"
                         " P.SITUACAO, P.VR_PEDIDO, P.VR_DESC, P.DESP_ACESS"
                         " FROM PV_PEDIDO_AUX_CUPOM A JOIN PV_PEDIDO P ON P.COD_EMP = A.COD_EMP"
                         " AND P.COD_PED = A.COD_PED") +
                           periodo + s(" ORDER BY A.DATA_CFE, A.NUM_CFE, A.COD_PED"),
                       valores);
    // Rule: the same coupons' items with their taxes, in one statement for the period.
    itensCupons_ = consulta(ctx_.db,
                            s("SELECT A.COD_PED, I.VR_TOTAL, T.SIT_TRIB, T.CFOP, T.ALIQ_ICMS,"
                              " T.BC_ICMS, T.VR_ICMS, T.VR_PIS, T.VR_COFINS"
                              " FROM PV_PEDIDO_AUX_CUPOM A JOIN PV_PED_ITEM I"
                              " ON I.COD_EMP = A.COD_EMP AND I.COD_PED = A.COD_PED"
                              " LEFT JOIN PV_PED_ITEM_IMPOSTO T ON T.COD_EMP = I.COD_EMP"
                              " AND T.COD_PED = I.COD_PED AND T.ITEM = I.ITEM") +
                                periodo + s(" ORDER BY A.COD_PED, I.ITEM"),
                            valores);
}

bool BlocoCConsumidorSped::temRegistros() const
{
    return !reducoes_.isEmpty() || !contas_.isEmpty() || !cupons_.isEmpty();
}

void BlocoCConsumidorSped::escreve(const Escreve &registro) const
{
    escreveReducoesZ(registro);
    escreveContas(registro);
    if (porCupom_)
        escreveCupons(registro);
    else
        escreveEquipamentos(registro);
}

// Profile "B" details each rated partial total by its items (C425); the others declare each
// coupon with its items (C460, C470); C490 breaks each day's sale totals down by tax situation.
void BlocoCConsumidorSped::escreveReducoesZ(const Escreve &registro) const
{
    QString caixa;
    for (qsizetype i = 0; i < reducoes_.size(); ++i) {
        if (i == 0 || texto(reducoes_, i, "COD_CXA") != caixa) {
            caixa = texto(reducoes_, i, "COD_CXA");
            registro(s("C400"),
                     {s("2D"), campo(reducoes_, i, "MODIMPECF"),
                      campo(reducoes_, i, "NR_SERIE_EQP"), campo(reducoes_, i, "COD_CXA")});
        }
        registro(s("C405"),
                 {dia(reducoes_.value(i, s("DATA"))), campo(reducoes_, i, "CONT_REINICIO"),
                  campo(reducoes_, i, "CONT_REDUCAO"), campo(reducoes_, i, "CONT_FIM"),
                  numero(reducoes_, i, "VLR_TOTAL"), numero(reducoes_, i, "VLR_VENDA_BRT")});
        const QList<TotalizadorReducaoZ> totais = totalizadoresReducaoZ(reducoes_, i);
        const QDate diaReducao = dia(reducoes_.value(i, s("DATA")));
        for (const TotalizadorReducaoZ &z : totais) {
            registro(s("C420"), {z.codigo, z.valor, z.numero > 0 ? QVariant(z.numero) : QVariant(),
                                 QVariant()});
            if (perfilB_ && z.aliquota != 0)
                escreveItensEcf(registro, caixa, diaReducao, z.aliquota);
        }
        if (!perfilB_)
            escreveCuponsEcf(registro, caixa, diaReducao);
        // a register without a CFOP of its own sells goods bought from others; ST ones as such
        const QString cfopCaixa = texto(reducoes_, i, "CFOP");
        for (const TotalizadorReducaoZ &z : totais) {
            if (!z.analitico)
                continue;
            const QString cfop = z.cst == u"060"       ? s("5405")
                                 : cfopCaixa.isEmpty() ? s("5102")
                                                       : cfopCaixa;
            const bool tributado = z.cst == u"000";
            registro(s("C490"), {z.cst, cfop, z.aliquota, z.valor, tributado ? z.valor : 0.0,
                                 tributado ? z.imposto : 0.0, QVariant()});
        }
    }
}

void BlocoCConsumidorSped::escreveItensEcf(const Escreve &registro, const QString &caixa,
                                           const QDate &d, double aliquota) const
{
    const db::RowSet &r = itensEcf_;
    for (qsizetype i = 0; i < r.size(); ++i)
        if (daReducao(r, i, caixa, d) && qFuzzyCompare(numero(r, i, "ALIQ_ICMS"), aliquota))
            registro(s("C425"),
                     {campo(r, i, "COD_ITEM"), campo(r, i, "QTD"), campo(r, i, "UNID"),
                      campo(r, i, "VL_ITEM"), campo(r, i, "VL_PIS"), campo(r, i, "VL_COFINS")});
}

void BlocoCConsumidorSped::escreveCuponsEcf(const Escreve &registro, const QString &caixa,
                                            const QDate &d) const
{
    const db::RowSet &c = cuponsEcf_;
    const db::RowSet &it = itensCuponsEcf_;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (!daReducao(c, i, caixa, d))
            continue;
        registro(s("C460"), {s("2D"), campo(c, i, "COD_SIT"), campo(c, i, "NUM_DOC"),
                             dia(c.value(i, s("DT_DOC"))), campo(c, i, "VL_DOC"), QVariant(),
                             QVariant(), QVariant(), QVariant()});
        const QString documento = texto(c, i, "ID_C100");
        for (qsizetype k = 0; k < it.size(); ++k)
            if (texto(it, k, "ID_C100") == documento)
                registro(s("C470"),
                         {campo(it, k, "COD_ITEM"), campo(it, k, "QTD"), QVariant(),
                          campo(it, k, "UNID"), campo(it, k, "VL_ITEM"), campo(it, k, "CST_ICMS"),
                          campo(it, k, "CFOP"), campo(it, k, "ALIQ_ICMS"), QVariant(), QVariant()});
    }
}

// Each bill's analytical line is the bill's own row of the work table, so two suppliers'
// bills of one number and date never share it.
void BlocoCConsumidorSped::escreveContas(const Escreve &registro) const
{
    const db::RowSet &c = contas_;
    for (qsizetype i = 0; i < c.size(); ++i) {
        QVariantList campos{s("0"),
                            campo(c, i, "IND_EMIT"),
                            campo(c, i, "COD_PART"),
                            campo(c, i, "COD_MOD"),
                            campo(c, i, "COD_SIT"),
                            campo(c, i, "SER"),
                            QVariant(),
                            s("02"),
                            campo(c, i, "NUM_DOC"),
                            dia(c.value(i, s("DT_DOC"))),
                            dia(c.value(i, s("DT_ENT"))),
                            campo(c, i, "VL_DOC"),
                            campo(c, i, "VL_DESC"),
                            campo(c, i, "VL_DOC"),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            campo(c, i, "VL_BC_ICMS"),
                            campo(c, i, "VL_ICMS"),
                            campo(c, i, "VL_BC_ICMS_ST"),
                            campo(c, i, "VL_ICMS_ST"),
                            QVariant(),
                            campo(c, i, "VL_PIS"),
                            campo(c, i, "VL_COFINS"),
                            QVariant(),
                            QVariant()};
        if (ctx_.versao >= 14)
            campos << QVariant() << QVariant() << QVariant() << campo(c, i, "IND_DEST")
                   << campo(c, i, "COD_MUN_DEST") << campo(c, i, "COD_CTA");
        // the earlier bill a bill refers to, its injected energy and other deductions: the
        // processing keeps none of them
        if (leiauteSpedFiscal(ctx_.versao).referenciaC500)
            for (int k = 0; k < 7; ++k)
                campos << QVariant();
        registro(s("C500"), campos);
        // a bill processed without its tax situation and CFOP waits for the fiscal staff's
        // adjustment: no analytical line can be declared for it
        if (texto(c, i, "CST_ICMS").isEmpty() || texto(c, i, "CFOP").isEmpty())
            continue;
        registro(s("C590"),
                 {texto(c, i, "CST_ICMS"), texto(c, i, "CFOP"), campo(c, i, "ALIQ_ICMS"),
                  numero(c, i, "VL_DOC"), numero(c, i, "VL_BC_ICMS"), numero(c, i, "VL_ICMS"),
                  numero(c, i, "VL_BC_ICMS_ST"), numero(c, i, "VL_ICMS_ST"), 0.0, QVariant()});
    }
}

void BlocoCConsumidorSped::escreveCupons(const Escreve &registro) const
{
    const db::RowSet &c = cupons_;
    const db::RowSet &it = itensCupons_;
    // each coupon's items, which come in order key order
    std::map<qlonglong, std::pair<qsizetype, qsizetype>> itensDoPedido;
    for (qsizetype k = 0; k < it.size(); ++k) {
        const qlonglong ped = it.value(k, s("COD_PED")).toLongLong();
        auto &faixa = itensDoPedido[ped];
        if (faixa.second == 0)
            faixa.first = k;
        faixa.second = k + 1;
    }
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QString chave = texto(c, i, "CHV_CFE");
        if (cancelado(c, i)) {
            registro(s("C800"),
                     {s("59"), s("02"), campo(c, i, "NUM_CFE"), QVariant(), QVariant(), QVariant(),
                      QVariant(), QVariant(), serieSatDaChave(chave), chave, QVariant(), QVariant(),
                      QVariant(), QVariant(), QVariant(), QVariant()});
            continue;
        }
        double pis = 0, cofins = 0, icms = 0, mercadorias = 0;
        std::map<ChaveAnalitico, Analitico> grupos;
        const auto faixa = itensDoPedido.find(c.value(i, s("COD_PED")).toLongLong());
        if (faixa != itensDoPedido.end())
            for (qsizetype k = faixa->second.first; k < faixa->second.second; ++k) {
                pis += numero(it, k, "VR_PIS");
                cofins += numero(it, k, "VR_COFINS");
                icms += numero(it, k, "VR_ICMS");
                mercadorias += numero(it, k, "VR_TOTAL");
                somaItem(grupos, it, k);
            }
        registro(s("C800"),
                 {s("59"), s("00"), campo(c, i, "NUM_CFE"), dia(c.value(i, s("DATA_CFE"))),
                  campo(c, i, "VR_PEDIDO"), ArredondaValor(pis, 2), ArredondaValor(cofins, 2),
                  campo(c, i, "CNPJ_CPF"), serieSatDaChave(chave), chave, campo(c, i, "VR_DESC"),
                  ArredondaValor(mercadorias, 2), campo(c, i, "DESP_ACESS"),
                  ArredondaValor(icms, 2), QVariant(), QVariant()});
        escreveAnaliticos(registro, s("C850"), grupos);
    }
}

// Rule: one C860 per SAT equipment and day, numbered from its first to its last coupon
// (cancelled ones included); its C890 lines group the items of the valid ones.
void BlocoCConsumidorSped::escreveEquipamentos(const Escreve &registro) const
{
    struct Dia {
        qlonglong inicio = 0, fim = 0;
        std::map<ChaveAnalitico, Analitico> grupos;
    };
    std::map<std::pair<QDate, QString>, Dia> dias;
    std::map<qlonglong, Dia *> diaDoPedido;
    for (qsizetype i = 0; i < cupons_.size(); ++i) {
        Dia &d = dias[{dia(cupons_.value(i, s("DATA_CFE"))),
                       serieSatDaChave(texto(cupons_, i, "CHV_CFE"))}];
        const qlonglong n = texto(cupons_, i, "NUM_CFE").toLongLong();
        d.inicio = d.inicio == 0 ? n : std::min(d.inicio, n);
        d.fim = std::max(d.fim, n);
        if (!cancelado(cupons_, i))
            diaDoPedido[cupons_.value(i, s("COD_PED")).toLongLong()] = &d;
    }
    for (qsizetype k = 0; k < itensCupons_.size(); ++k) {
        auto d = diaDoPedido.find(itensCupons_.value(k, s("COD_PED")).toLongLong());
        if (d != diaDoPedido.end())
            somaItem(d->second->grupos, itensCupons_, k);
    }
    for (const auto &par : dias) {
        registro(s("C860"),
                 {s("59"), par.first.second, par.first.first, par.second.inicio, par.second.fim});
        escreveAnaliticos(registro, s("C890"), par.second.grupos);
    }
}

} // namespace tarvo::taxbooks::efd
