/*
 * Maintains payment terms and turns them into amounts and due dates. Saving checks the user's
 * right and the instalment rows, then writes the header, the bank slip parameters and the
 * instalments in one transaction, restoring the datasets in memory if anything throws. Deleting
 * first looks for uses of the term in other tables. For a document, LePlanoCondicao loads the
 * term, RateiaPorPercentuais splits the total by its shares and RetornaVencimento dates each
 * instalment. The same 100 % limit is applied on saving, loading and splitting.
 */
#include "commercial/payment_terms.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvo::commercial {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

db::Field &campo(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// A use of a term that forbids deleting it, in the order they are looked for.
struct Vinculo {
    const char *tabela;
    // The column holding the term's code, whose name differs from table to table; the company
    // column is COD_EMP in all of them, as the query of VerificaVinculos expects.
    const char *coluna;
    const char *mensagem;
};

// Order decides the message: a term used by both a supplier and a customer reports the supplier. A
// new table that refers to terms needs its row here to block the deletion.
const Vinculo vinculos[] = {
    {"TFORNECEDOR", "CPG",
     "Existe um fornecedor vinculado à essa condição de pagamento! Exclusão não permitida!"},
    {"TCLIENTES", "CPG",
     "Existe um cliente vinculado à essa condição de pagamento! Exclusão não permitida!"},
    {"CR_TITULO", "COD_PAGTO",
     "Existe um título vinculado à essa condição de pagamento! Exclusão não permitida!"},
    {"PV_PEDIDO", "COD_PAGTO",
     "Existe um pedido de venda vinculado à essa condição de pagamento! Exclusão não permitida!"},
    {"NF_LANC", "CPG",
     "Existe uma nota fiscal vinculada à essa condição de pagamento! Exclusão não permitida!"},
    {"TCPG_COBRANCA", "COD_PAGTO",
     "Existe parâmetro de boletos vinculado à essa condição de pagamento! Exclusão não "
     "permitida!"},
    {"PDAS_CONFIG", "COD_PAGTO_CONTRA_PARTIDA_CRED",
     "Existe configuração PDAs vinculado à essa condição de pagamento! Exclusão não permitida!"},
    {"TCONFIG_ECOMM", "COD_CPG_PDR",
     "Existe parâmetro e-Commerce vinculado à essa condição de pagamento! Exclusão não "
     "permitida!"},
    {"CE_MOVIM", "CPG",
     "Existe movimentação vinculado à essa condição de pagamento! Exclusão não permitida!"},
};

bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

// Sets the owner term of every row of a cached child dataset.
void atribuiDono(db::Dataset &d, const QVariant &company, const QVariant &code)
{
    if (!d.Active())
        return;
    d.CheckBrowseMode();
    for (d.First(); !d.Eof(); d.Next()) {
        if (campo(d, "COD_EMP").Value() == company && campo(d, "COD_PAGTO").Value() == code)
            continue;
        d.Edit();
        campo(d, "COD_EMP").SetValue(company);
        campo(d, "COD_PAGTO").SetValue(code);
        d.Post();
    }
}

} // namespace

QString sistemaCondicaoPagamento()
{
    return QStringLiteral("Principal");
}

int NovoCodigoCondicaoPagamento(db::Database &db)
{
    int code = app::ProximoCodigo(db, QStringLiteral("COD_PAGTO"), QStringLiteral("TCPG"));
    // 99 is never given to a term: the reserved code is skipped and the next one taken.
    while (code == 99)
        code = app::ProximoCodigo(db, QStringLiteral("COD_PAGTO"), QStringLiteral("TCPG"));
    return code;
}

// Replaces all rows of the list by `count` equal instalments. With 3 and 30 the rows get 30, 60
// and 90 days and 33.33 each; the 0.01 missing from 100 is no loss, because the split of a total
// gives the remainder to the last instalment.
void GeraParcelas(db::Dataset &itens, int company, int code, int count, int interval)
{
    itens.CheckBrowseMode();
    itens.First();
    while (!itens.IsEmpty())
        itens.Delete();
    // A count of zero or less leaves the list empty, and it also keeps the division below from
    // dividing by zero.
    if (count <= 0)
        return;
    const double share = ArredondaValor(100.0 / count, 2);
    for (int i = 1; i <= count; ++i) {
        itens.Append();
        campo(itens, "COD_EMP").SetValue(company);
        campo(itens, "COD_PAGTO").SetValue(code);
        campo(itens, "PARCELA").SetValue(i);
        // Days are counted from the base date and not from the previous instalment, which is how
        // the due date calculation adds them.
        campo(itens, "INTERVALO").SetValue(i * interval);
        campo(itens, "PERC_PARCELA").SetValue(share);
        itens.Post();
    }
}

// Checks the row the dataset is standing on and returns the message to show, or an empty text when
// it passes. Kinds other than weekday and fixed day have no rule here.
QString ValidaParcela(int tipoVencimento, const db::Dataset &itens)
{
    if (tipoVencimento == VencimentoDiaSemana) {
        if (campo(itens, "DIA_SEMANA_VENC").AsInteger() <= 0)
            return u8("Informe o dia da semana para vencimento da parcela.");
        const int intervalo = campo(itens, "INTERVALO").AsInteger();
        // Zero is refused on its own because 0 % 7 is 0 and would pass the multiple of 7 test
        // below; 14 passes and 10 leaves 3.
        if (intervalo == 0)
            return u8("Intervalo de dias não pode ser zero!");
        if (intervalo % 7 > 0)
            return u8("Intervalo de dias para vencimento baseado no dia da semana deve ser "
                      "múltiplo de 7!");
    } else if (tipoVencimento == VencimentoDiaFixo) {
        const db::Field &dia = campo(itens, "DIA_FIXO_VENC");
        if (dia.IsNull() || dia.AsInteger() < 1 || dia.AsInteger() > 31)
            return u8("Informe o dia fixo para vencimento da parcela.");
    }
    return QString();
}

// Reports the first missing field of the current row, by name, with its message. The branch is
// missing only when null, so 0 is accepted, while bank and portfolio also count as missing when
// they hold only spaces.
FaltaParametroBoleto ValidaParametroBoleto(const db::Dataset &cobranca)
{
    if (campo(cobranca, "COD_FIL").IsNull())
        return {QStringLiteral("COD_FIL"), u8("Por favor, preencha o campo Filial.")};
    if (campo(cobranca, "COD_BAN").AsString().trimmed().isEmpty())
        return {QStringLiteral("COD_BAN"), u8("Por favor, preencha o campo Banco.")};
    if (campo(cobranca, "COD_CAR").AsString().trimmed().isEmpty())
        return {QStringLiteral("COD_CAR"), u8("Por favor, preencha o campo Carteira.")};
    return {};
}

bool ParametroBoletoDuplicado(db::Dataset &cobranca)
{
    // The values are copied before the loop, since moving through the dataset changes what the
    // fields return.
    const QVariant filial = campo(cobranca, "COD_FIL").Value();
    const QString tipo = campo(cobranca, "TIPO").AsString().trimmed();
    const db::Bookmark atual = cobranca.GetBookmark();
    const int atualRecNo = cobranca.RecNo();
    int encontrados = 0;
    for (cobranca.First(); !cobranca.Eof(); cobranca.Next()) {
        // The current row would match itself, so it is left out by its record number. A null
        // branch converts to 0 and therefore equals branch 0.
        if (campo(cobranca, "COD_FIL").Value().toInt() == filial.toInt() &&
            campo(cobranca, "TIPO").AsString().trimmed() == tipo && cobranca.RecNo() != atualRecNo)
            ++encontrados;
    }
    // Returns to the row the user was on; without it the dataset would stay at its end.
    cobranca.GotoBookmark(atual);
    return encontrados > 0;
}

QString msgParametroBoletoDuplicado()
{
    return u8("Já existe parâmetro de boleto configurado para esta condição de pagamento, empresa, "
              "filial e tipo!");
}

QString VerificaVinculos(db::Database &db, int company, int code)
{
    for (const Vinculo &v : vinculos) {
        // Table and column come from the fixed list above.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE COD_EMP = ? AND %2 = ? LIMIT 1")
                                .arg(QLatin1String(v.tabela), QLatin1String(v.coluna));
        // The query selects the constant 1, so a null result can only mean that no row uses the
        // term.
        if (!db.scalar(sql, {company, code}).isNull())
            return u8(v.mensagem);
    }
    return QString();
}

// Returns true only after the commit. False means either that the header was not being edited,
// without calling `recusa`, or that a check failed, with its message passed to `recusa`. A missing
// right and database failures are exceptions instead.
bool GravaCondicaoPagamento(db::Database &db, const DadosCondicaoPagamento &dados, int company,
                            int user, const std::function<void(const RecusaGravacao &)> &recusa)
{
    db::Dataset &cpg = dados.cpg;
    if (!editando(cpg))
        return false;
    const bool inserindo = cpg.State() == db::DatasetState::Insert;
    app::exigeDireito(db, company, user, sistemaCondicaoPagamento(), kMenuCondicaoPagamento,
                      kItemCondicaoPagamento,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);

    const int tipo = campo(cpg, "TIPO_VENCIMENTO").AsInteger();
    db::Dataset &itens = dados.itens;
    if (itens.Active()) {
        itens.CheckBrowseMode();
        std::vector<double> percentuais;
        for (itens.First(); !itens.Eof(); itens.Next()) {
            const QString mensagem = ValidaParcela(tipo, itens);
            if (!mensagem.isEmpty()) {
                // `recusa` may be empty, and calling an empty std::function would throw. Returning
                // inside the loop leaves the dataset on the refused instalment.
                if (recusa)
                    recusa({mensagem});
                return false;
            }
            percentuais.push_back(campo(itens, "PERC_PARCELA").AsFloat());
        }
        // Shares above 100 % would leave the last instalment of every document negative.
        if (PercentuaisExcedem100(percentuais)) {
            if (recusa)
                recusa({msgPercentuaisExcedem100()});
            return false;
        }
    }

    // Images are taken before the key and the owner columns are changed, so a restored dataset
    // shows what the user had entered.
    std::vector<std::pair<db::Dataset *, std::shared_ptr<const db::Dataset::Image>>> imagens;
    for (db::Dataset *d : {&cpg, &itens, &dados.cobranca}) {
        if (d->Active())
            imagens.emplace_back(d, d->TakeImage());
    }
    try {
        db::Transaction tx(db);
        // The code is reserved only now, after every check, and inside the transaction. The child
        // rows read it from the header below, so this must come before atribuiDono.
        if (inserindo) {
            campo(cpg, "COD_EMP").SetValue(company);
            campo(cpg, "COD_PAGTO").SetValue(NovoCodigoCondicaoPagamento(db));
        }
        const QString descricao = campo(cpg, "DESCRICAO").AsString();
        // The second description always follows the first; it is set only when different, so an
        // equal value is not written again.
        if (campo(cpg, "DESCRICAO_MEIODEPAGAMENTO").AsString() != descricao)
            campo(cpg, "DESCRICAO_MEIODEPAGAMENTO").SetValue(descricao);
        const QVariant empresa = campo(cpg, "COD_EMP").Value();
        const QVariant codigo = campo(cpg, "COD_PAGTO").Value();
        atribuiDono(itens, empresa, codigo);
        atribuiDono(dados.cobranca, empresa, codigo);

        // The header goes first, so that no instalment or slip parameter is written ahead of the
        // term it belongs to.
        cpg.Post();
        if (dados.cobranca.Active())
            dados.cobranca.ApplyUpdates();
        if (itens.Active())
            itens.ApplyUpdates();
        tx.commit();
    } catch (...) {
        // Nothing was written: the header goes back to insert or edit with the pending rows.
        for (auto &[d, imagem] : imagens)
            d->RestoreImage(*imagem);
        throw;
    }
    return true;
}

void ExcluiCondicaoPagamento(db::Database &db, int company, int user, int code)
{
    app::exigeDireito(db, company, user, sistemaCondicaoPagamento(), kMenuCondicaoPagamento,
                      kItemCondicaoPagamento, app::Direito::Excluir);
    db::Transaction tx(db);
    // Checked again inside the transaction: a use may have appeared since the question.
    const QString vinculo = VerificaVinculos(db, company, code);
    // Thrown outside the try below, so the user reads the link message without the deletion
    // error's prefix.
    if (!vinculo.isEmpty())
        throw Error(vinculo);
    try {
        // The child tables are emptied before the term's own row.
        for (const char *tabela : {"TCPG_ITENS", "TCPG_COBRANCA", "TCPG"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_PAGTO = ?")
                        .arg(QLatin1String(tabela)),
                    {company, code});
        tx.commit();
    } catch (const Error &e) {
        throw Error(u8("Erro na exclusão da condição de pagamento. Msg.Original: ") + e.message());
    }
}

QString msgPercentuaisExcedem100()
{
    return u8("A soma dos percentuais das parcelas da condição de pagamento ultrapassa 100%.");
}

bool PercentuaisExcedem100(const std::vector<double> &percentuais)
{
    double soma = 0;
    for (double p : percentuais)
        soma += p;
    // Each share is rounded to two decimals and can be up to 0.005 too high, so the limit grows by
    // that much per instalment. Six shares of 16.67 add up to 100.02 and pass under 100.03; two of
    // 50.01 also give 100.02 but exceed 100.01. A sum below 100 is not refused, nor is an empty
    // list.
    const double limite = 100.0 + 0.005 * double(percentuais.size());
    // Compared at four decimals, so that binary noise in the sum never decides.
    return ArredondaValor(soma, 4) > ArredondaValor(limite, 4);
}

std::vector<double> PlanoCondicao::percentuais() const
{
    std::vector<double> out;
    out.reserve(parcelas.size());
    for (const ParcelaCondicao &p : parcelas)
        out.push_back(p.percentual);
    return out;
}

PlanoCondicao LePlanoCondicao(db::Database &db, int company, int code)
{
    PlanoCondicao plano;
    // The term and its instalments in one statement: one row at least (the key's), the term's
    // basis beside each instalment, each table reached by the key.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT T.TIPO_VENCIMENTO, I.PARCELA, I.PERC_PARCELA, I.INTERVALO,"
                       " I.DIA_SEMANA_VENC, I.DIA_FIXO_VENC FROM (SELECT CAST(? AS INTEGER)"
                       " AS COD_EMP, CAST(? AS INTEGER) AS COD_PAGTO) K"
                       " LEFT JOIN TCPG T ON (T.COD_EMP = K.COD_EMP AND T.COD_PAGTO = K.COD_PAGTO)"
                       " LEFT JOIN TCPG_ITENS I ON (I.COD_EMP = K.COD_EMP"
                       " AND I.COD_PAGTO = K.COD_PAGTO) ORDER BY I.PARCELA"),
        {company, code});
    while (q.next()) {
        plano.tipoVencimento = q.value(0).toInt();
        // A term without instalments still yields one row, with a null PARCELA, which gives the
        // kind but no instalment. An unknown term yields the same row with a null kind, read as 0.
        // The values fill the instalment by position, so the order of the selected columns
        // matters.
        if (!q.value(1).isNull())
            plano.parcelas.push_back({q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toInt(),
                                      q.value(4).toInt(), q.value(5).toInt()});
    }
    q.finish();
    // Terms already stored are checked as well, before any document is split by them.
    if (PercentuaisExcedem100(plano.percentuais()))
        throw Error(msgPercentuaisExcedem100());
    return plano;
}

std::vector<double> RateiaPorPercentuais(double total, const std::vector<double> &percentuais)
{
    if (PercentuaisExcedem100(percentuais))
        throw Error(msgPercentuaisExcedem100());
    const double valor = ArredondaValor(total, 2);
    const bool positivo = valor >= 0;
    // Shares that pass the check may still round past the total (or be below 0): a share is
    // held to what the ones before it left, so the last one never turns against the total.
    // The split itself, and the remainder on the last, is the one cent split's.
    std::vector<double> partes;
    partes.reserve(percentuais.size());
    double soma = 0;
    // Runs over every share except the last, whose own percentage is never used. The `i + 1` form
    // also keeps an empty list from wrapping the unsigned size below zero.
    for (std::size_t i = 0; i + 1 < percentuais.size(); ++i) {
        const double resto = ArredondaValor(valor - soma, 2);
        double parte = percentuais[i] * valor / 100.0;
        // Example: 0.04 over six shares of 16.67 gives 0.006668 each, which rounds to 0.01. After
        // four of them nothing is left, so the fifth is cut to 0; without this it would take
        // another cent and the last would become -0.01. For a negative total the comparison is
        // mirrored.
        if (positivo ? parte > resto : parte < resto)
            parte = resto;
        if (positivo ? parte < 0 : parte > 0)
            parte = 0;
        partes.push_back(parte);
        // The running sum adds the share as rounded cents, although the unrounded share is what
        // goes into the list, so `resto` reflects the cents really given out.
        soma = ArredondaValor(soma + ArredondaValor(parte, 2), 2);
    }
    if (!percentuais.empty())
        partes.push_back(0); // the last takes what the others left
    return RateiaCentavos(valor, partes);
}

namespace {

// `day` of the month `months` after the month of `from`; 30 and 31 stand for the month's last
// day, as does a day the month does not have.
QDate diaDoMes(const QDate &from, int months, int day)
{
    // Months are added to the first day, which every month has; starting from the 31st would let
    // the date library shorten the day on the way.
    const QDate first = QDate(from.year(), from.month(), 1).addMonths(months);
    const int last = first.daysInMonth();
    // Day 30 gives 31 January, and day 29 gives 28 February in a common year.
    return QDate(first.year(), first.month(), day >= 30 ? last : std::min(day, last));
}

QDate vencimento(const QDate &base, int tipo, int parcela, int intervalo, int diaSemana,
                 int diaFixo)
{
    // Without a base date the result is an invalid date, returned before the day checks, so no
    // error is thrown in that case.
    if (!base.isValid())
        return QDate();
    if (tipo == 1) {
        if (diaSemana < 1 || diaSemana > 7)
            throw Error(QStringLiteral("Dia da semana de vencimento inválido: %1.").arg(diaSemana));
        const QDate d = base.addDays(intervalo);
        // Qt counts Monday 1 … Sunday 7; the term counts Sunday 1 … Saturday 7.
        const int wanted = diaSemana == 1 ? 7 : diaSemana - 1;
        // Moves forward 0 to 6 days, never back. From Wednesday 1 May 2024 with 7 days the date is
        // Wednesday the 8th; a term day of 6 is Friday, 5 for Qt, so (5 - 3 + 7) % 7 adds 2 and
        // gives the 10th. The added 7 keeps the remainder from being negative.
        return d.addDays((wanted - d.dayOfWeek() + 7) % 7);
    }
    if (tipo == 2) {
        if (diaFixo < 1 || diaFixo > 31)
            throw Error(QStringLiteral("Dia fixo de vencimento inválido: %1.").arg(diaFixo));
        // The term hides the interval for this kind: fixed days are counted from the base
        // date, the first one in the base month when it is still ahead.
        const int skip = diaDoMes(base, 0, diaFixo) > base ? 0 : 1;
        return diaDoMes(base, skip + std::max(parcela, 1) - 1, diaFixo);
    }
    return base.addDays(intervalo);
}

} // namespace

// The date depends on the arguments alone; the database parameter is unnamed and not used.
FN_ERP_RETORNA_VENCIMENTO_Result
FN_ERP_RETORNA_VENCIMENTO(db::Database &, const FN_ERP_RETORNA_VENCIMENTO_Args &args)
{
    FN_ERP_RETORNA_VENCIMENTO_Result result;
    result.returnValue = vencimento(args.PDATA_BASE, args.PTIPO_VENCIMENTO, args.PPARCELA,
                                    args.PINTERVALO, args.PDIA_SEMANA_VENC, args.PDIA_FIXO_VENC);
    return result;
}

QDate RetornaVencimento(db::Database &db, const QDate &base, int tipoVencimento, int parcela,
                        int intervalo, int diaSemanaVenc, int diaFixoVenc)
{
    return FN_ERP_RETORNA_VENCIMENTO(db, {.PDATA_BASE = base,
                                          .PTIPO_VENCIMENTO = tipoVencimento,
                                          .PPARCELA = parcela,
                                          .PINTERVALO = intervalo,
                                          .PDIA_SEMANA_VENC = diaSemanaVenc,
                                          .PDIA_FIXO_VENC = diaFixoVenc})
        .returnValue;
}

} // namespace tarvo::commercial
