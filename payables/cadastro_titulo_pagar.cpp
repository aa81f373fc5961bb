/*
 * Checks a payable title and its instalments in the work tables of Tdm_pagar, then writes them to
 * CP_TITULOS and CP_PARCELAS in one transaction. VerificaTituloPagar has to run first: it throws
 * at the first broken rule with the field concerned, sets FLAG, clears unused apportionment codes,
 * and returns a text when the instalments do not add up to the total. GravaTituloPagar relies on
 * the rows as left by that check and does not repeat it. RecalculaParcelasTitulo rebuilds the
 * instalments from a payment condition in the work table, ahead of both. The last functions help
 * data entry, with a cost centre found by digits and a length test for a boleto line.
 */
#include "payables/cadastro_titulo_pagar.h"

#include "commercial/payment_terms.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/numero_titulo_pagar.h"
#include "payables/tdm_pagar.h"

#include <algorithm>
#include <vector>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// Trimmed, so a field holding just spaces counts as empty in the checks and is compared and saved
// without padding.
QString texto(db::Dataset &d, const char *nome)
{
    return campo(d, nome).AsString().trimmed();
}

// Null, blank and 0 all mean "no code chosen" for the code fields tested with this.
bool vazioOuZero(db::Dataset &d, const char *nome)
{
    db::Field &f = campo(d, nome);
    return f.IsNull() || f.AsString().trimmed().isEmpty() || f.AsInteger() == 0;
}

// Takes whole cents, so 123456 is formatted from 1234.56 with two decimals.
QString valorBr(qint64 centavos)
{
    return formatFloat(double(centavos) / 100.0, 2, false);
}

// Ends the check by throwing, so the callers can list their rules one after another without a
// return; the first rule broken is the one reported.
[[noreturn]] void recusa(CampoTitulo c, const char *tipo, const QString &mensagem)
{
    throw ErroTitulo(c, QString::fromLatin1(tipo), mensagem);
}

void verificaObrigatorios(Tdm_pagar &dm)
{
    db::Dataset &t = dm.TB_TITULOS;
    // Null is refused but 0 passes: zero asks GravaTituloPagar to draw the number.
    if (campo(t, "TITULO").IsNull())
        recusa(CampoTitulo::Titulo, "E",
               u"Número de Lançamento (Código do Título) deve ser informado ou 0(zero) para"
               " geração automática !"_s);
    if (campo(t, "DT_EMISSAO").IsNull())
        recusa(CampoTitulo::Emissao, "E", u"Data de emissão deve ser informada !"_s);
    if (texto(t, "TIPO_TITULO").isEmpty())
        recusa(CampoTitulo::Tipo, "E", u"Tipo do título deve ser informado !"_s);
    if (campo(t, "VR_TOTAL").IsNull())
        recusa(CampoTitulo::Total, "E", u"Valor Total do título deve ser informado !"_s);
    if (dm.TB_PARCELAS.IsEmpty())
        recusa(CampoTitulo::Parcelas, "I", u"Ao menos uma parcela deve ser inserida!"_s);
    // The two account codes are mandatory just when the matching parameter is "S"; otherwise they
    // may stay empty.
    if (dm.Parametro(u"OBG_CENTRO_CUSTO"_s) == u"S"_s && vazioOuZero(t, "COD_CUSTOS"))
        recusa(CampoTitulo::CentroCusto, "I", u"Informe o Centro de Custo!"_s);
    if (dm.Parametro(u"OBRIGA_CONTA_RESULTADO"_s) == u"S"_s &&
        vazioOuZero(t, "CONTA_RESULTADO_RED"))
        recusa(CampoTitulo::ContaResultado, "I", u"Informe a Conta de Resultado!"_s);
}

// Called for a new title with a typed number. An edited title would find its own row here, and a
// zero has no number to compare yet.
void verificaNumero(db::Database &db, Tdm_pagar &dm)
{
    db::Dataset &t = dm.TB_TITULOS;
    // Any company and flag: the number names the creditor's document.
    if (!db.scalar(u"SELECT 1 FROM CP_TITULOS WHERE COD_FORN = ? AND TITULO = ? AND"
                   " TIPO_TITULO = ?"_s,
                   {campo(t, "COD_FORN").AsInteger(), campo(t, "TITULO").AsInteger(),
                    texto(t, "TIPO_TITULO")})
             .isNull())
        recusa(CampoTitulo::Titulo, "I",
               u"Número do título já cadastrado para documento de outro fornecedor/despesa !"_s);
}

void verificaDuplicado(db::Database &db, Tdm_pagar &dm, const GravacaoTituloPagar &g)
{
    db::Dataset &t = dm.TB_TITULOS;
    const int doc = campo(t, "DOC").AsInteger();
    const QString especie = texto(t, "ESPECIE");
    const QString serie = texto(t, "SERIE");
    // Without a document number, species and series there is nothing to tell two documents apart,
    // so the search is skipped, as it is when the parameter is not "S".
    if ((doc == 0 && especie.isEmpty() && serie.isEmpty()) ||
        dm.Parametro(u"OBR_PREE_NUM_DOC"_s) != u"S"_s)
        return;
    // Null and blank are made equal on both sides, so a stored null DOC matches 0. The search
    // covers every company; COD_EMP serves just in the final NOT, which leaves out the title being
    // edited so that it does not count as its own duplicate. For a new title the first parameter
    // is 1, the NOT excludes nothing and every match counts.
    const QVariant n = db.scalar(
        u"SELECT COUNT(COD_DIV) FROM CP_TITULOS WHERE COD_FORN = ? AND COALESCE(DOC, 0) = ?"
        " AND COALESCE(TRIM(ESPECIE), '') = COALESCE(?, '') AND COALESCE(TRIM(SERIE), '') ="
        " COALESCE(?, '') AND FLAG = ?"
        " AND NOT (? = 0 AND COD_EMP = ? AND TIPO_TITULO = ? AND TITULO = ?)"_s,
        {campo(t, "COD_FORN").AsInteger(), doc, especie, serie, g.despesa ? u"D"_s : u"F"_s,
         g.novo ? 1 : 0, g.empresa, texto(t, "TIPO_TITULO"), campo(t, "TITULO").AsInteger()});
    if (n.toInt() > 0)
        recusa(CampoTitulo::Documento, "E",
               g.despesa ? u"Duplicidade de lançamento! Já existe um lançamento com a mesma:"
                           " DESPESA; DOCUMENTO; ESPECIE; SERIE"_s
                         : u"Duplicidade de lançamento! Já existe um lançamento com o mesmo:"
                           " FORNECEDOR; DOCUMENTO; ESPECIE; SERIE"_s);
}

void verificaRateio(Tdm_pagar &dm)
{
    db::Dataset &t = dm.TB_TITULOS;
    const int tipo = campo(t, "TIPO_RATEIO").AsInteger();
    if (tipo != 0 && vazioOuZero(t, "COD_CLI_RATEIO") && vazioOuZero(t, "COD_REDE_RATEIO") &&
        vazioOuZero(t, "COD_VEND_RATEIO"))
        recusa(CampoTitulo::Rateio, "I",
               tipo == 2 ? u"Informe a Rede para o rateio!"_s
                         : u"Informe o "_s + (tipo == 1 ? u"Cliente"_s : u"Vendedor"_s) +
                               u" para o rateio!"_s);
    // The check also tidies the row: just the code belonging to the chosen type survives. Type 2
    // keeps COD_REDE_RATEIO and clears the other two, and type 0 clears all three.
    if (tipo != 1)
        campo(t, "COD_CLI_RATEIO").Clear();
    if (tipo != 2)
        campo(t, "COD_REDE_RATEIO").Clear();
    if (tipo != 3)
        campo(t, "COD_VEND_RATEIO").Clear();
}

// The instalment rows in PARCELA order, as bookmarks.
std::vector<db::Bookmark> parcelasEmOrdem(db::Dataset &p)
{
    // The order is fixed before gravaParcelas edits any row, so renumbering PARCELA cannot disturb
    // the walk. Rows with equal numbers keep their order in the work table.
    std::vector<std::pair<int, db::Bookmark>> linhas;
    for (p.First(); !p.Eof(); p.Next())
        linhas.emplace_back(campo(p, "PARCELA").AsInteger(), p.GetBookmark());
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<db::Bookmark> out;
    for (const auto &l : linhas)
        out.push_back(l.second);
    return out;
}

void gravaParcelas(db::Database &db, Tdm_pagar &dm)
{
    db::Dataset &t = dm.TB_TITULOS;
    db::Dataset &p = dm.TB_PARCELAS;
    // The counter advances over paid rows too. With instalment 1 paid and open ones numbered 3 and
    // 4, the open ones are saved as 2 and 3.
    int contador = 1;
    for (const db::Bookmark &b : parcelasEmOrdem(p)) {
        p.GotoBookmark(b);
        // Every row belongs to the title as saved; a paid one keeps its number.
        p.Edit();
        // The key is copied from the title at save time because the title's number may have been
        // drawn only a moment before, after the instalments were entered.
        campo(p, "COD_EMPR").SetValue(campo(t, "COD_EMP").Value());
        campo(p, "COD_FORN").SetValue(campo(t, "COD_FORN").Value());
        campo(p, "COD_TITULO").SetValue(campo(t, "TITULO").Value());
        campo(p, "TIPO").SetValue(texto(t, "TIPO_TITULO"));
        if (campo(p, "DT_PAGTO").IsNull())
            campo(p, "PARCELA").SetValue(contador);
        p.Post();
        ++contador;
        app::InsereRegistroSQL(p, db, u"CP_PARCELAS"_s);
    }
}

} // namespace

QString VerificaTituloPagar(db::Database &db, Tdm_pagar &dm, const GravacaoTituloPagar &g)
{
    db::Dataset &t = dm.TB_TITULOS;
    db::Dataset &p = dm.TB_PARCELAS;
    // An instalment still being typed is dropped, so it neither enters the sum nor gets saved.
    if (p.State() == db::DatasetState::Edit || p.State() == db::DatasetState::Insert)
        p.Cancel();
    verificaObrigatorios(dm);
    campo(t, "FLAG").SetValue(g.despesa ? u"D"_s : u"F"_s);
    if (g.novo && campo(t, "TITULO").AsInteger() != 0)
        verificaNumero(db, dm);
    verificaDuplicado(db, dm, g);
    verificaRateio(dm);
    // Summed in whole cents, so the comparison is exact: 33.33 + 33.33 + 33.34 gives 3333 + 3333 +
    // 3334 = 10000, equal to a total of 100.00. A difference is returned as text instead of
    // thrown, which leaves the decision to the caller; an empty result means the sums agree.
    qint64 soma = 0;
    for (p.First(); !p.Eof(); p.Next())
        soma += EmCentavos(campo(p, "VR_PARCELA").AsFloat());
    const qint64 total = EmCentavos(campo(t, "VR_TOTAL").AsFloat());
    if (soma == total)
        return QString();
    return u"Valor das parcelas difere do titulo "_s + valorBr(soma) + u" <> "_s + valorBr(total);
}

void GravaTituloPagar(db::Database &db, Tdm_pagar &dm, const GravacaoTituloPagar &g,
                      bool somasConferem)
{
    // The right is tested before anything is read or changed, with inclusion and alteration as
    // separate rights.
    app::exigeDireitoRotina(db, g.empresa, g.usuario, u"Contas a Pagar"_s, u"Titulos"_s,
                            g.novo ? app::Direito::Incluir : app::Direito::Alterar);
    db::Dataset &t = dm.TB_TITULOS;
    const QVariant numeroAntes = campo(t, "TITULO").Value();
    const QString flag = g.despesa ? u"D"_s : u"F"_s;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // Each attempt starts from the number as entered. Otherwise a number drawn by an
            // attempt that was rolled back would look like a typed one, and the retry would not
            // draw again.
            campo(t, "TITULO").SetValue(numeroAntes);
            const int forn = campo(t, "COD_FORN").AsInteger();
            const QString tipo = texto(t, "TIPO_TITULO");
            if (g.novo && campo(t, "TITULO").AsInteger() < 1)
                campo(t, "TITULO")
                    .SetValue(ProximoNumeroTituloPagar(db, flag, g.empresa, forn, tipo));
            const QVariantList chave{campo(t, "COD_EMP").AsInteger(), forn,
                                     campo(t, "TITULO").AsInteger(), tipo};
            // An existing title is locked before its rows are replaced; a new one has no row to
            // lock.
            if (!g.novo)
                db::lockRows(db,
                             u"SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                             " AND TITULO = ? AND TIPO_TITULO = ?"_s,
                             chave);
            // Saving replaces the rows as a whole, so an instalment removed from the work table
            // disappears from CP_PARCELAS as well. Instalments are deleted before their title and
            // inserted after it, which leaves none without a title in between.
            db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                    " COD_TITULO = ? AND TIPO = ?"_s,
                    chave);
            db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ?"
                    " AND TIPO_TITULO = ? AND FLAG = ?"_s,
                    QVariantList(chave) << flag);
            const QDateTime agora = db::DataHoraServidor(db);
            // An edit leaves the inclusion user and date as they stand in the work table, since
            // the row is inserted anew from there.
            if (g.novo) {
                campo(t, "USUARIO_INC").SetValue(g.nomeUsuario.trimmed());
                campo(t, "DT_INC").SetValue(agora);
            } else {
                campo(t, "USUARIO").SetValue(g.nomeUsuario);
                campo(t, "DT_ALTERA").SetValue(agora);
            }
            // When the sums agree, a zero DOC and blank ESPECIE or SERIE are stored as null;
            // verificaDuplicado treats both forms alike.
            if (somasConferem) {
                if (campo(t, "DOC").AsInteger() == 0)
                    campo(t, "DOC").Clear();
                for (const char *c : {"ESPECIE", "SERIE"})
                    if (texto(t, c).isEmpty())
                        campo(t, c).Clear();
            }
            app::InsereRegistroSQL(t, db, u"CP_TITULOS"_s);
            gravaParcelas(db, dm);
            tx.commit();
        });
    } catch (...) {
        // After a failed save the work table gets back the number as entered, so a 0 still asks
        // for a fresh number next time.
        campo(t, "TITULO").SetValue(numeroAntes);
        throw;
    }
}

void RecalculaParcelasTitulo(Tdm_pagar &dm, int empresa, int condicao)
{
    if (condicao <= 0)
        throw Error(u"Informe a condição de pagamento!"_s);
    db::Dataset &t = dm.TB_TITULOS;
    const commercial::PlanoCondicao plano =
        commercial::LePlanoCondicao(dm.Connection(), empresa, condicao);
    db::Dataset &p = dm.TB_PARCELAS;
    if (p.State() == db::DatasetState::Edit || p.State() == db::DatasetState::Insert)
        p.Cancel();
    // All rows are examined before the first is deleted, so a refusal over a paid instalment
    // leaves the whole set in place.
    for (p.First(); !p.Eof(); p.Next())
        if (!campo(p, "DT_PAGTO").IsNull())
            throw Error(u"Parcela não pode ser alterada, existe pagamento vinculado !"_s);
    p.First();
    while (!p.IsEmpty())
        p.Delete();
    const double total = campo(t, "VR_TOTAL").AsFloat();
    const QDate emissao = campo(t, "DT_EMISSAO").AsDate();
    // Each value is the plan's percentage of the title total, rounded to cents: 40 percent of
    // 250.00 gives 100.00. Due dates count from the issue date, so VR_TOTAL and DT_EMISSAO must be
    // filled beforehand. A plan with no items leaves the table empty, which VerificaTituloPagar
    // refuses.
    for (const commercial::ParcelaCondicao &item : plano.parcelas) {
        const QDate vencto = commercial::RetornaVencimento(
            dm.Connection(), emissao, plano.tipoVencimento, item.parcela, item.intervalo,
            item.diaSemanaVenc, item.diaFixoVenc);
        p.Append();
        campo(p, "COD_EMPR").SetValue(campo(t, "COD_EMP").Value());
        campo(p, "COD_FORN").SetValue(campo(t, "COD_FORN").Value());
        campo(p, "COD_TITULO").SetValue(campo(t, "TITULO").Value());
        campo(p, "TIPO").SetValue(texto(t, "TIPO_TITULO"));
        campo(p, "PARCELA").SetValue(item.parcela);
        campo(p, "VR_PARCELA").SetValue(ArredondaValor(total * item.percentual / 100.0, 2));
        campo(p, "DT_VENCTO").SetValue(vencto);
        campo(p, "DT_VENCTO_ORIG").SetValue(vencto);
        p.Post();
    }
}

std::optional<int> CentroCustoPorDigitos(db::Database &db, int empresa, const QString &digitos)
{
    // QChar::isDigit also accepts digits of other scripts, hence the second test that limits the
    // input to ASCII.
    for (const QChar ch : digitos)
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
    // Matches the code's leading digits and takes the lowest: "12" finds 12 if it exists,
    // otherwise 120 before 1205.
    const QVariant v = db.scalar(u"SELECT COD_CUSTOS FROM CP_CUSTOS WHERE COD_EMPR = ? AND"
                                 " CAST(COD_CUSTOS AS VARCHAR(12))"_s +
                                     db::likeOperator() + u" ORDER BY COD_CUSTOS LIMIT 1"_s,
                                 {empresa, db::likeStartsWith(digitos)});
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

// Tests just the length after trimming: 43 characters are refused and 44 accepted, whatever the
// characters are.
bool LinhaDigitavelValida(const QString &numero)
{
    return numero.trimmed().size() > 43;
}

QString MensagemLinhaDigitavelInvalida(const QString &nomeUsuario)
{
    return nomeUsuario + u", a quantidade de caracteres é inválida para a Linha Digitável do"
                         " boleto!\nPor favor, digite um código válido."_s;
}

} // namespace tarvo::payables
