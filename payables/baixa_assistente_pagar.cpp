#include "payables/baixa_assistente_pagar.h"

#include "framework/app/sql_filters.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/list_parameter.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

QString ListaFiltroAssistPagto(const QString &textoCombo, ListaAssist tipo)
{
    QStringList itens;
    for (const QString &item : app::splitComboText(textoCombo)) {
        const QString codigo = item.section(u'-', 0, 0).trimmed();
        QString valor = item.trimmed();
        if (tipo != ListaAssist::Series || codigo == u"000"_s)
            valor = codigo;
        if (valor.isEmpty())
            continue;
        itens << (tipo == ListaAssist::Codigos ? valor
                                               : u"'"_s + valor.replace(u"'"_s, u"''"_s) + u"'"_s);
    }
    return u"("_s + itens.join(u","_s) + u")"_s;
}

namespace {

QString muitas(const QString &quais, const QString &todas)
{
    return quais + u" Diminua a quantidade selecionada ou escolha a opção '"_s + todas + u"'"_s;
}

} // namespace

std::optional<RecusaFiltroAssist> ValidaFiltrosAssistPagto(const FiltrosAssistPagto &f)
{
    const struct {
        const QString *lista;
        int limite;
        const char16_t *mensagem;
        const char16_t *todas;
        const char16_t *controle;
    } limites[] = {
        {&f.filiais, 30, u"Muitas filiais selecionadas!", u"000-TODAS", u"filiais"},
        {&f.fornecedores, 300, u"Muitos fornecedores selecionados!", u"000-TODOS",
         u"fornecedores"},
        {&f.despesas, 300, u"Muitas despesas selecionadas!", u"000-TODAS", u"despesas"},
        {nullptr, 0, nullptr, nullptr, nullptr},
        {&f.condicoes, 300, u"Muitas condições de pagamento selecionadas!", u"000-TODAS",
         u"condicoes"},
        {&f.tiposDocto, 20, u"Muitos tipos de documento selecionados!", u"00-TODOS",
         u"tiposDocto"},
        {&f.series, 100, u"Muitas séries selecionadas!", u"000-TODAS", u"series"},
    };
    const auto vazia = [](const QString &l) { return l.trimmed().isEmpty() || l.trimmed() == u"()"_s; };
    for (const auto &l : limites) {
        if (!l.lista) {
            if (vazia(f.fornecedores) && vazia(f.despesas))
                return RecusaFiltroAssist{
                    u"Escolher ao menos uma opção para fornecedor ou despesa!"_s, u"despesas"_s};
            continue;
        }
        if (l.lista->size() > l.limite)
            return RecusaFiltroAssist{
                muitas(QString::fromUtf16(l.mensagem), QString::fromUtf16(l.todas)),
                QString::fromUtf16(l.controle)};
    }
    if (f.vrParcMin && f.vrParcMax && *f.vrParcMax < *f.vrParcMin)
        return RecusaFiltroAssist{u"Valor Mínimo da parcela é maior que o Máximo!"_s,
                                  u"vrParcMin"_s};
    if (f.emiMin && f.emiMax && *f.emiMin > *f.emiMax)
        return RecusaFiltroAssist{u"Data de Emissão inicial é maior que a final!"_s, u"emiMin"_s};
    if (f.titMin && *f.titMin < 0)
        return RecusaFiltroAssist{u"Código Inicial do título deve ser preenchido!"_s,
                                  u"titMin"_s};
    if (f.titMax && *f.titMax < 0)
        return RecusaFiltroAssist{u"Código Final do título deve ser preenchido!"_s, u"titMax"_s};
    if (f.titMin && f.titMax && *f.titMax < *f.titMin)
        return RecusaFiltroAssist{u"Número do título inicial é maior que o final!"_s,
                                  u"titMin"_s};
    if (f.vctMin && f.vctMax && *f.vctMin > *f.vctMax)
        return RecusaFiltroAssist{u"Data de Vencimento inicial é maior que a final!"_s,
                                  u"vctMin"_s};
    return std::nullopt;
}

namespace {

// The all-code of a list: 0 for codes, "0", "00" or "000" for texts.
bool todos(const db::ListParameter &l)
{
    for (const QVariant &v : l.values) {
        const QString t = v.toString().trimmed();
        if (!t.isEmpty() && t.count(u'0') == t.size())
            return true;
    }
    return false;
}

struct Condicoes {
    QString sql;
    QVariantList valores;
    void lista(const QString &coluna, const QString &texto, db::ListKind tipo)
    {
        const db::ListParameter l = db::parseListParameter(texto, tipo);
        if (l.isEmpty() || todos(l))
            return;
        sql += u" AND "_s + coluna + u" IN "_s + l.sql;
        valores += l.values;
    }
    template <class T> void faixa(const QString &coluna, const std::optional<T> &de,
                                  const std::optional<T> &ate)
    {
        if (de) {
            sql += u" AND "_s + coluna + u" >= ?"_s;
            valores << QVariant::fromValue(*de);
        }
        if (ate) {
            sql += u" AND "_s + coluna + u" <= ?"_s;
            valores << QVariant::fromValue(*ate);
        }
    }
    // Supplier titles of the suppliers listed, expense titles of the accounts listed.
    void credores(const QString &fornecedores, const QString &despesas)
    {
        QStringList partes;
        for (const auto &[texto, flag] : {std::pair{fornecedores, u"F"_s}, {despesas, u"D"_s}}) {
            const db::ListParameter l = db::parseListParameter(texto, db::ListKind::Integers);
            if (l.isEmpty())
                continue;
            if (todos(l)) {
                partes << u"T.FLAG = ?"_s;
                valores << flag;
            } else {
                partes << u"(T.FLAG = ? AND T.COD_FORN IN "_s + l.sql + u")"_s;
                valores << flag << l.values;
            }
        }
        sql += partes.isEmpty() ? u" AND 1 = 0"_s : u" AND ("_s + partes.join(u" OR "_s) + u")"_s;
    }
};

} // namespace

db::RowSet PRC_ERP_CP_PESQ_ASSISTPAGTO(db::Database &db,
                                       const PRC_ERP_CP_PESQ_ASSISTPAGTO_Args &a)
{
    Condicoes c;
    c.valores << a.PCOD_EMP;
    c.credores(a.PFORNECEDORES, a.PDESPESAS);
    c.lista(u"T.COD_DIV"_s, a.PFILIAIS, db::ListKind::Integers);
    c.lista(u"T.FPG"_s, a.PCOD_PAGTO, db::ListKind::Integers);
    c.lista(u"T.TIPO_TITULO"_s, a.PTIPO_DOCTO, db::ListKind::Texts);
    c.lista(u"T.SERIE"_s, a.PSERIE, db::ListKind::Texts);
    // A title saved before the operation was kept is an actual one.
    c.lista(u"COALESCE(T.OPERACAO, 'E')"_s, a.POPERACAO, db::ListKind::Texts);
    c.faixa(u"P.VR_PARCELA"_s, a.PVR_PARC_MIN, a.PVR_PARC_MAX);
    c.faixa(u"T.TITULO"_s, a.PCOD_TIT_MIN, a.PCOD_TIT_MAX);
    c.faixa(u"T.DT_EMISSAO"_s, a.PDT_EMI_MIN, a.PDT_EMI_MAX);
    c.faixa(u"P.DT_VENCTO"_s, a.PDT_VCT_MIN, a.PDT_VCT_MAX);
    // The creditor by its code's index, the company an expression on both sides: by the company
    // alone, never analysed, the register's indexes led by it tie and the cities' was read whole
    // for each row; with the title's side plain the bound company reached the register as a
    // filter of its own, which analysed is costed at a row in 200 (the register walked per row).
    QSqlQuery q = db.exec(
        u"SELECT 'N' AS BAIXAR, P.VR_PARCELA, P.DT_VENCTO, T.TITULO, T.TIPO_TITULO, P.PARCELA,"
        " T.DOC, T.FLAG, T.COD_FORN, CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE"
        " COALESCE(F.RAZAO_SOCIAL, '') || ' - ' || COALESCE(F.FANTASIA, '') END AS DESCRICAO,"
        " T.COD_DIV, T.DT_EMISSAO, T.ESPECIE, T.SERIE, T.OBS AS OBS_TIT, P.OBS AS OBS_PAR,"
        " T.COD_EMP, G.DESCRICAO AS CPG FROM CP_PARCELAS P JOIN CP_TITULOS T ON"
        " T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO = P.COD_TITULO AND"
        " T.TIPO_TITULO = P.TIPO LEFT JOIN TFORNECEDOR F ON T.FLAG = 'F' AND "_s +
            db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
            db::columnLeadingNoIndex(db, u"T.COD_EMP"_s) +
            u" AND F.COD_FORN = T.COD_FORN LEFT JOIN CP_CONTASDESP D ON"
            " T.FLAG = 'D' AND D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN"
            " LEFT JOIN TCPG G ON G.COD_EMP = T.COD_EMP AND G.COD_PAGTO = T.FPG"
            " WHERE P.COD_EMPR = ? AND P.DT_PAGTO IS NULL AND T.SITUACAO = 'A'"_s +
            c.sql + u" ORDER BY P.DT_VENCTO, T.FLAG, T.COD_FORN, T.TITULO, P.PARCELA"_s,
        c.valores);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::payables
