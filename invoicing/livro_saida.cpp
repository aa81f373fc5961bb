#include "invoicing/livro_saida.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "stock/entries_book.h"

#include <QList>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo::invoicing {

namespace {

struct ValoresLivro {
    int codDiv = 0;
    int item = 0;
    // Accounting value, ICMS base, ICMS, exempt, other.
    std::array<double, 5> v{};
};

// The items' book values, one statement for up to kItensPorComando items of a branch (each
// column by the item's number), instead of one per item.
void gravaItensLivro(db::Database &db, int company, int codLanc,
                     const std::vector<ValoresLivro> &linhas)
{
    static const char *const colunas[5] = {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_ICMS",
                                           "VR_LV_ISENTAS", "VR_LV_OUTRAS"};
    constexpr size_t kItensPorComando = 40; // 11 bound values each
    size_t inicio = 0;
    while (inicio < linhas.size()) {
        const int codDiv = linhas[inicio].codDiv;
        std::vector<const ValoresLivro *> lote;
        for (size_t n = inicio;
             n < linhas.size() && lote.size() < kItensPorComando && linhas[n].codDiv == codDiv; ++n)
            lote.push_back(&linhas[n]);
        inicio += lote.size();
        QString sql = QStringLiteral("UPDATE NF_LANC_ITEM SET ");
        QVariantList valores;
        for (size_t c = 0; c < 5; ++c) {
            sql += QLatin1String(c == 0 ? "" : ", ") + QLatin1String(colunas[c]) +
                   QStringLiteral(" = CASE ITEM");
            for (const ValoresLivro *row : lote) {
                sql += QStringLiteral(" WHEN ? THEN CAST(? AS DOUBLE PRECISION)");
                valores << row->item << row->v[c];
            }
            sql += QStringLiteral(" END");
        }
        sql += QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM IN (");
        valores << company << codDiv << codLanc;
        for (size_t n = 0; n < lote.size(); ++n) {
            sql += QLatin1String(n == 0 ? "?" : ", ?");
            valores << lote[n]->item;
        }
        db.exec(sql + QLatin1Char(')'), valores);
    }
}

} // namespace

std::array<double, 5> RegraLivroSaida(const ItemLivroSaida &i)
{
    const auto r2 = [](double v) { return ArredondaValor(v, 2); };
    const QString cst = i.sitTrib.trimmed().mid(1);
    const auto em = [&cst](std::initializer_list<const char *> lista) {
        for (const char *c : lista)
            if (cst == QLatin1String(c))
                return true;
        return false;
    };
    const double operacao = r2(i.vrTotal + i.vrFrete + i.vrSeguro + i.vrDespAcess);
    const double contabil = r2(i.vrTotal + i.vrFrete + i.vrSeguro + i.vrDespAcess + i.vrIpi +
                               i.vrIcmsSt + i.vlFcpSt);
    const bool tributada = em({"00", "10", "20", "70", "90"}) && i.icms > 0;
    // A deferral (51) books the base the engine stored and the ICMS the invoice charges, the
    // deferred part left out, as its header and its NF-e state them.
    const bool diferida = em({"51"}) && i.icms > 0;
    const double base = tributada || diferida ? i.bcIcms : 0;
    const double icms = tributada ? i.vrIcms : diferida ? r2(i.vrIcms - i.vrIcmsDiferido) : 0;
    double isentas = 0;
    if (em({"20", "70"}) && i.icms > 0) {
        // The kept share in whole hundredths of a percent, as the view takes it: 100 − 97.84
        // in doubles is off in the last digits, enough to tip a half cent (4106.25 keeps 88.70).
        const double mantida = double(10000 - EmCentavos(i.redBaseIcms));
        isentas = operacao - r2(operacao * mantida / 10000.0);
    } else if (em({"30", "40", "41", "103", "300", "400"}))
        isentas = operacao;
    return {r2(contabil), r2(base), r2(icms), r2(isentas), r2(contabil - base - isentas)};
}

namespace {

// A draft's value as its column will store it: null as 0, a NUMERIC at its scale.
double comoGravado(const RegistroNf &r, const char *tabela, const char *coluna)
{
    const QVariant v = r.value(QLatin1String(coluna));
    if (v.isNull())
        return 0;
    const std::optional<int> escala =
        db::columnScale(QLatin1String(tabela), QLatin1String(coluna));
    return escala && *escala >= 0 ? ArredondaValor(v.toDouble(), *escala) : v.toDouble();
}

} // namespace

void PreencheLivroSaidaRascunho(RascunhoNf &nf)
{
    static const char *const colunas[5] = {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_ICMS",
                                           "VR_LV_ISENTAS", "VR_LV_OUTRAS"};
    std::array<double, 5> total{};
    for (ItemRascunhoNf &item : nf.itens) {
        RegistroNf &f = item.campos;
        const auto v = [&f](const char *coluna) {
            return comoGravado(f, "NF_LANC_ITEM", coluna);
        };
        const std::array<double, 5> livro = RegraLivroSaida(
            {f.value(QStringLiteral("SIT_TRIB")).toString(), v("ICMS"), v("RED_BASE_ICMS"),
             v("VR_TOTAL"), v("VR_FRETE"), v("VR_SEGURO"), v("VR_DESPACESS"), v("VR_IPI"),
             v("VR_ICMS_ST"), v("VL_FCP_ST"), v("BC_ICMS"), v("VR_ICMS"), v("VR_ICMS_DIFERIDO")});
        for (size_t c = 0; c < livro.size(); ++c) {
            f.set(QLatin1String(colunas[c]), livro[c]);
            total[c] += livro[c];
        }
    }
    RegistroNf &h = nf.cabecalho;
    for (size_t c = 0; c < total.size(); ++c)
        h.set(QLatin1String(colunas[c]), ArredondaValor(total[c], 2));
    const auto copia = [&h](const char *de, const char *para) {
        const QVariant v = h.value(QLatin1String(de));
        h.set(QLatin1String(para), v.isNull() ? QVariant() : QVariant(comoGravado(h, "NF_LANC", de)));
    };
    copia("B_ICMS_SUB", "VR_LV_BASE_ICMS_ST");
    copia("VR_ICMS_SUB", "VR_LV_VR_ICMS_ST");
}

void AtualizaLivroSaidaTotal(db::Database &db, int company)
{
    db::Transaction tx(db);
    // By the header's whole key: branches may share a launch number, and a database never
    // analysed reads the company's other invoices for each one named without its branch.
    QList<std::pair<int, int>> lancamentos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, COD_LANC FROM NF_LANC"
                                             " WHERE COD_EMP = ? ORDER BY COD_DIV, COD_LANC"),
                              {company});
        while (q.next())
            lancamentos.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[branch, lanc] : std::as_const(lancamentos))
        AtualizaLivroSaidaPorLanc(db, company, branch, lanc);
    tx.commit();
}

namespace {

// The invoice's items with the figures the rule takes and the book values they hold, by company
// and launch, and by the branch too when given, in branch and item order. Read alone, not
// through the book view: joined to its invoice there, a database never analysed reads the
// company's invoices again for each item. Put in order here: asked to order them, SQLite reads
// them through the key's index by the company alone.
std::vector<ValoresLivro> itensLivro(db::Database &db, int company, std::optional<int> branch,
                                     int codLanc, std::vector<bool> &mudou)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_DIV, ITEM, SIT_TRIB, ICMS, RED_BASE_ICMS, VR_TOTAL, VR_FRETE,"
                       " VR_SEGURO, VR_DESPACESS, VR_IPI, VR_ICMS_ST, VL_FCP_ST, BC_ICMS, VR_ICMS,"
                       " VR_ICMS_DIFERIDO, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS,"
                       " VR_LV_ISENTAS, VR_LV_OUTRAS FROM NF_LANC_ITEM WHERE COD_EMP = ?") +
            (branch ? QStringLiteral(" AND COD_DIV = ?") : QString()) +
            QStringLiteral(" AND COD_LANC = ?"),
        branch ? QVariantList{company, *branch, codLanc} : QVariantList{company, codLanc});
    std::vector<std::pair<ValoresLivro, bool>> lidos;
    while (q.next()) {
        const auto v = [&q](int c) { return q.value(c).toDouble(); }; // null read as 0
        ValoresLivro row;
        row.codDiv = q.value(0).toInt();
        row.item = q.value(1).toInt();
        row.v = RegraLivroSaida({q.value(2).toString(), v(3), v(4), v(5), v(6), v(7), v(8), v(9),
                                 v(10), v(11), v(12), v(13), v(14)});
        // The values stored beside the rule's: a row already holding them is not written again
        // (the release refreshes the book of an invoice its generation just wrote).
        bool diferente = false;
        for (int i = 0; i < 5; ++i) {
            const QVariant gravado = q.value(15 + i);
            diferente = diferente || gravado.isNull() ||
                        ArredondaValor(gravado.toDouble(), 2) != row.v[size_t(i)];
        }
        lidos.push_back({row, diferente});
    }
    std::sort(lidos.begin(), lidos.end(), [](const auto &a, const auto &b) {
        return std::pair(a.first.codDiv, a.first.item) < std::pair(b.first.codDiv, b.first.item);
    });
    std::vector<ValoresLivro> itens;
    for (const auto &[row, diferente] : lidos) {
        itens.push_back(row);
        mudou.push_back(diferente);
    }
    return itens;
}

// The book of the invoice, by company and launch, and by its branch too when given; the
// header's totals as written.
std::array<double, 5> atualizaLivroSaida(db::Database &db, int company, std::optional<int> branch,
                                         int codLanc)
{
    db::Transaction tx(db);
    std::vector<bool> mudou;
    const std::vector<ValoresLivro> itens = itensLivro(db, company, branch, codLanc, mudou);
    std::array<double, 5> total{};
    std::vector<ValoresLivro> aGravar;
    for (size_t n = 0; n < itens.size(); ++n) {
        if (mudou[n])
            aGravar.push_back(itens[n]);
        for (size_t i = 0; i < total.size(); ++i)
            total[i] += itens[n].v[i];
    }
    for (double &t : total)
        t = ArredondaValor(t, 2);
    QVariantList valores{total[0], total[1], total[2], total[3], total[4], codLanc, company};
    if (branch)
        valores << *branch;
    // The header first: the book is of the items of an invoice that is there. Found by its launch
    // number, the company and branch as expressions: on a database never analysed every index of
    // NF_LANC led by the company ties with the key for one row, and one whose keys repeat (the
    // exit dates) is the shallowest, so the server read all the company's invoices for this one,
    // in the first run's plan and in the one it reuses. A launch number is shared by a few.
    const int cabecalhos =
        db.write(QStringLiteral("UPDATE NF_LANC SET VR_LV_CONTABIL = ?, VR_LV_BASE_CALC_ICMS = ?,"
                                " VR_LV_ICMS = ?, VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ?,"
                                " VR_LV_BASE_ICMS_ST = B_ICMS_SUB, VR_LV_VR_ICMS_ST = VR_ICMS_SUB"
                                " WHERE COD_LANC = ? AND COD_EMP + 0 = ?") +
                     (branch ? QStringLiteral(" AND COD_DIV + 0 = ?") : QString()),
                 valores);
    if (cabecalhos > 0)
        gravaItensLivro(db, company, codLanc, aGravar);
    tx.commit();
    return cabecalhos > 0 ? total : std::array<double, 5>{};
}

} // namespace

void AtualizaLivroSaidaPorLanc(db::Database &db, int company, int codLanc)
{
    atualizaLivroSaida(db, company, std::nullopt, codLanc);
}

std::array<double, 5> AtualizaLivroSaidaPorLanc(db::Database &db, int company, int branch,
                                                int codLanc)
{
    return atualizaLivroSaida(db, company, branch, codLanc);
}

void SP_ERP_ATUALIZA_LIVRO_SAIDA_PORLANC(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                         const QString &PNF_COMP, int PCOD_TRAT_FISC)
{
    Q_UNUSED(PNF_COMP);
    Q_UNUSED(PCOD_TRAT_FISC);
    AtualizaLivroSaidaPorLanc(db, PCOD_EMP, PCOD_LANC);
}

void SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL(db::Database &db, int PCOD_EMP)
{
    AtualizaLivroSaidaTotal(db, PCOD_EMP);
}

void SP_ERP_ATUALIZA_LIVRO_ENTRADA_TOTAL(db::Database &db, int PCOD_EMP)
{
    db::Transaction tx(db);
    stock::AtualizaLivroEntradaTotal(db, PCOD_EMP);
    tx.commit();
}

} // namespace tarvo::invoicing
