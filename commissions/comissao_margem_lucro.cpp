/*
 * Keeps a seller's margin-commission rule sets consistent: it checks ranges and validity periods,
 * then saves, deletes, loads and searches them. Percentages travel as whole numbers in memory and
 * become decimals only at the database boundary, in gravaFaixas and CarregaFaixas.
 * SalvaComissaoMargemLucro is the centre: it checks the header, takes a lock per company and
 * seller, tests concurrency and coverage, and then lets gravaRegra write the rule, its ranges and,
 * for a change, the audit images. ValidaValorFaixa stands apart, since the save does not call it
 * and relies on the coverage test alone. The validators return the refusal as a value, while a
 * rule that vanished before its update is raised as an Error.
 */
#include "commissions/comissao_margem_lucro.h"

#include "commissions/imagem_auditoria.h"
#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Routine name that every audit row written here carries.
const QString kRotina = u"UF_frmComissaoVdrMargLucro"_s;

// Validity dates are stored and compared as the start of their day, so an end date is made
// inclusive by testing against midnight of the following day.
QDateTime meiaNoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The index must be 0 to 2 and follows the numbering of valorCampo: initial margin, final margin,
// commission. Nothing here checks it.
QString rotulo(int campo)
{
    static const QString rotulos[] = {u"% Margem Lucro Inicial"_s, u"% Margem Lucro Final"_s,
                                      u"Percentual Comissão"_s};
    return rotulos[campo];
}

QString mensagemCampo(QString texto, int campo)
{
    return texto.replace(u"$CAMPO$"_s, rotulo(campo));
}

// The range's value of the field in ten-thousandths (commission hundredths scaled alike).
qint64 valorCampo(const FaixaMargemLucro &f, int campo)
{
    return campo == 0 ? f.inicial : campo == 1 ? f.final_ : f.comissao * 100;
}

// falta continues the sentence right after the classification, so callers pass it with its own
// leading comma.
QString mensagemFaixas(const QString &classificacao, const QString &falta)
{
    return u"Percentuais de margem de lucro, para a classificação de cliente\r"_s + classificacao +
           falta + u"\r"_s + u"Operação cancelada!"_s;
}

QDateTime agoraServidor(db::Database &db)
{
    return db::DataHoraServidor(db);
}

} // namespace

// Rounds instead of truncating, because a product such as 6,6173 × 10000 may land just under the
// whole number in binary. 6,6173 gives 66173, and a fifth decimal goes to the nearest unit:
// 6,61738 gives 66174.
qint64 emDecimosDeMilesimo(double percentual)
{
    return std::llround(percentual * 10000.0);
}

qint64 emCentesimos(double percentual)
{
    return std::llround(percentual * 100.0);
}

// Runs the whole list of checks once per field, so the order of the tests decides which message
// the user sees first. The final margin and the commission are only looked at once the initial
// margin has passed everything, including the overlap test.
std::optional<QString> ValidaValorFaixa(const FaixaMargemLucro &faixa,
                                        const QList<FaixaMargemLucro> &existentes)
{
    const QString classe = faixa.classificacao.trimmed();
    for (int campo = 0; campo < 3; ++campo) {
        const qint64 v = valorCampo(faixa, campo);
        if (v < 0)
            return mensagemCampo(
                u"Valor de $CAMPO$ não pode ser menor que 0(zero)!\rOperação cancelada."_s, campo);
        // The commission is compared on the margin scale too: 100 % is 10000 hundredths, which
        // valorCampo turns into 1000000.
        if (v > kMargemCem)
            return mensagemCampo(
                u"Valor de $CAMPO$ não pode ser maior que 100(cem)!\rOperação cancelada."_s, campo);
        // Equality is enough here, since an initial margin above 100 has already been refused by
        // the limit test of the first pass.
        if (faixa.inicial == kMargemCem)
            return u"Valor Inicial não pode ser igual ou maior que 100(cem)!\rOperação cancelada."_s;
        if (faixa.final_ < faixa.inicial)
            return u"Valor Inicial não pode ser maior que o final!\rOperacação cancelada."_s;
        if (classe.isEmpty())
            return u"Informe a classificação do cliente!\rOperacação cancelada."_s;
        // A commission is not a margin, so it must not be looked up in the existing ranges;
        // different ranges may share one percentage.
        if (campo == 2)
            continue;
        // Both ends of a range belong to it. With 0–66173 in the list, a new range of the same
        // classification starting at 66173 is refused and one starting at 66174 is accepted. The
        // list must not hold the range being checked, or it would collide with itself.
        for (const FaixaMargemLucro &e : existentes)
            if (e.classificacao.trimmed() == classe && e.inicial <= v && v <= e.final_)
                return mensagemCampo(u"Valor informado para $CAMPO$, já previsto!\rRevisar valores"
                                     " ou cancelar operação."_s,
                                     campo);
    }
    return std::nullopt;
}

// Works on sorted groups: each classification is one run of the list, judged by its lowest start,
// its highest end and the sum of its widths. An empty list has no group to judge and gives no
// refusal.
std::optional<QString> ValidaFaixasCompletas(const QList<FaixaMargemLucro> &faixas)
{
    // Sorts a copy, so the caller's list keeps its order.
    QList<FaixaMargemLucro> ordem = faixas;
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const FaixaMargemLucro &a, const FaixaMargemLucro &b) {
                         if (a.classificacao != b.classificacao)
                             return a.classificacao < b.classificacao;
                         return a.inicial < b.inicial;
                     });
    // Has no step of its own: i jumps to j, the start of the next classification, at the end of
    // the body.
    for (qsizetype i = 0; i < ordem.size();) {
        const QString classe = ordem[i].classificacao;
        qsizetype j = i;
        qint64 menor = ordem[i].inicial, maior = ordem[i].final_, larguras = 0;
        for (; j < ordem.size() && ordem[j].classificacao == classe; ++j) {
            menor = std::min(menor, ordem[j].inicial);
            maior = std::max(maior, ordem[j].final_);
            larguras += ordem[j].final_ - ordem[j].inicial;
        }
        const qint64 quantas = j - i;
        if (menor != 0 || maior != kMargemCem)
            return mensagemFaixas(classe.trimmed(),
                                  u", não abrangem os limites 0(menor) e 100(maior)."_s);
        // Neighbouring ranges sit one unit apart, so each junction adds 1 to the sum of the
        // widths. For 0–66173, 66174–800876 and 800877–1000000 the widths are 66173 + 734702 +
        // 199123 = 999998, and the 2 junctions bring it to 1000000. Ranges that share an end, such
        // as 0–500000 and 500000–1000000, give 1000001 and are refused.
        if (larguras + (quantas - 1) != kMargemCem)
            return mensagemFaixas(classe, u", não possui todos os intervalos possíveis."_s);
        i = j;
    }
    return std::nullopt;
}

// The tests build on each other: the dates are compared only after both are known to be valid.
// Each refusal names the column it concerns.
std::optional<RecusaComissao> ValidaVigencia(const RegraMargemLucro &regra, const QDate &hoje)
{
    auto recusa = [](const QString &m, const QString &campo) {
        return RecusaComissao{m, u"I"_s, campo};
    };
    if (regra.vendedor <= 0)
        return recusa(u"Informe o vendedor!"_s, u"COD_VEND"_s);
    if (!regra.inicio.isValid())
        return recusa(u"Informe a Data de Vigência Inicial!"_s, u"DT_INI_VIG"_s);
    if (!regra.fim.isValid())
        return recusa(u"Informe a Data de Vigência Final!"_s, u"DT_FIM_VIG"_s);
    if (regra.fim < regra.inicio)
        return recusa(u"Data Vigência Final maior que a Inicial!"_s, u"DT_FIM_VIG"_s);
    // A set that ends today still passes; only an end before today counts as expired.
    if (regra.fim < hoje)
        return recusa(u"Data Vigência Final está vencida!"_s, u"DT_FIM_VIG"_s);
    return std::nullopt;
}

bool PerguntaVigenciaIgual(const RegraMargemLucro &regra)
{
    return regra.inicio.isValid() && regra.inicio == regra.fim;
}

std::optional<RecusaComissao> ValidaConcorrencia(db::Database &db, int company,
                                                 const RegraMargemLucro &regra)
{
    // An inactive set is saved without looking at the others, so overlaps are tested when a set is
    // saved as active.
    if (!regra.ativo)
        return std::nullopt;
    const QDate hoje = db::DataServidor(db).date();
    // Only sets in force today are compared, as the register always did: future sets may
    // overlap and the lookup takes the latest start.
    QSqlQuery q = db.exec(u"SELECT CODIGO, DT_INI_VIG, DT_FIM_VIG FROM VD_COMISSAO_MARGEMLUCRO"
                          " WHERE COD_EMP = ? AND COD_VEND = ? AND ATIVO = 'S'"
                          " AND DT_INI_VIG < ? AND DT_FIM_VIG >= ?"_s,
                          {company, regra.vendedor, meiaNoite(hoje.addDays(1)), meiaNoite(hoje)});
    // The query bounds take in a set that starts at any time today, and one whose end is stored as
    // today's midnight.
    while (q.next()) {
        // A changed rule set finds its own stored row here and would otherwise refuse itself. A
        // new one has no code yet, so every row counts.
        if (regra.codigo && q.value(0).toInt() == *regra.codigo)
            continue;
        const QDate ini = db::toDate(q.value(1)), fim = db::toDate(q.value(2));
        // Both ends are included: against a set in force from day 1 to day 30, a start on day 30
        // is refused and one on day 31 is accepted.
        if (ini <= regra.inicio && regra.inicio <= fim)
            return RecusaComissao{u"Não é permitido duas configurações de comissão, por margem de"
                                  " lucro,\rativas e com período de vigência concorrentes, para um"
                                  " mesmo vendedor!\rOperação cancelada."_s,
                                  u"I"_s, u"ATIVO"_s};
    }
    return std::nullopt;
}

namespace {

// The values follow the first six columns of the INSERT in gravaRegra, so the two must change
// together. regra.codigo must already be filled, as it is dereferenced unchecked.
QVariantList valoresRegra(int company, const RegraMargemLucro &regra)
{
    return {company, *regra.codigo, regra.vendedor,
            regra.ativo ? u"S"_s : u"N"_s, meiaNoite(regra.inicio), meiaNoite(regra.fim)};
}

// Replaces the whole set instead of matching old ranges with new ones. It must run inside the
// caller's transaction, otherwise a failure between the DELETE and the last INSERT would leave the
// rule with part of its ranges. Integers go back to percentages here: 66173 is written as 6,6173
// and a commission of 250 as 2,5.
void gravaFaixas(db::Database &db, int company, int codigo, const QList<FaixaMargemLucro> &faixas)
{
    db.write(u"DELETE FROM VD_COMISSAO_MARGEMLUCRO_FAIXAS WHERE COD_EMP = ? AND CODIGO = ?"_s,
             {company, codigo});
    for (const FaixaMargemLucro &f : faixas)
        db.write(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO_FAIXAS (COD_EMP, CODIGO, CLASSIF_CLIENTE,"
                 " PERC_INICIAL, PERC_FINAL, PERC_COMISSAO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {company, codigo, f.classificacao.trimmed(), double(f.inicial) / 10000.0,
                  double(f.final_) / 10000.0, double(f.comissao) / 100.0});
}

QString imagemRegra(db::Database &db, int company, int codigo)
{
    return imagemDasLinhas(db, u"SELECT * FROM VD_COMISSAO_MARGEMLUCRO WHERE COD_EMP = ? AND"
                               " CODIGO = ?"_s,
                           {company, codigo});
}

// The fixed order keeps the images before and after a change comparable, although the rows are
// deleted and inserted again.
QString imagemFaixas(db::Database &db, int company, int codigo)
{
    return imagemDasLinhas(db, u"SELECT * FROM VD_COMISSAO_MARGEMLUCRO_FAIXAS WHERE COD_EMP = ?"
                               " AND CODIGO = ? ORDER BY CLASSIF_CLIENTE, PERC_INICIAL"_s,
                           {company, codigo});
}

// An empty regra.codigo means a new rule set, which gets a code, is inserted and leaves no audit
// row. Any other value means an update, logged with images before and after. Commit is left to the
// caller.
void gravaRegra(db::Database &db, const ContextoComissao &ctx, RegraMargemLucro &regra,
                const QList<FaixaMargemLucro> &faixas)
{
    // Read once, so the stamp on the rule and both audit rows of a save carry the same moment.
    const QDateTime agora = agoraServidor(db);
    if (!regra.codigo) {
        regra.codigo = app::ProximoCodigo(db, u"CODIGO"_s, u"VD_COMISSAO_MARGEMLUCRO"_s);
        db.write(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO (COD_EMP, CODIGO, COD_VEND, ATIVO,"
                 " DT_INI_VIG, DT_FIM_VIG, CAD_COD_USUARIO, CAD_NOME_USUARIO, CAD_DATA)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 valoresRegra(ctx.company, regra) + QVariantList{ctx.usuario, ctx.nome, agora});
        gravaFaixas(db, ctx.company, *regra.codigo, faixas);
        return;
    }
    // Both images have to be taken before the UPDATE and before gravaFaixas deletes the old
    // ranges.
    const QString antesRegra = imagemRegra(db, ctx.company, *regra.codigo);
    const QString antesFaixas = imagemFaixas(db, ctx.company, *regra.codigo);
    // The seller of a rule set never changes.
    const int alteradas = db.write(
        u"UPDATE VD_COMISSAO_MARGEMLUCRO SET ATIVO = ?, DT_INI_VIG = ?, DT_FIM_VIG = ?,"
        " ALT_COD_USUARIO = ?, ALT_NOME_USUARIO = ?, ALT_DATA = ? WHERE COD_EMP = ? AND"
        " CODIGO = ?"_s,
        {regra.ativo ? u"S"_s : u"N"_s, meiaNoite(regra.inicio), meiaNoite(regra.fim),
         ctx.usuario, ctx.nome, agora, ctx.company, *regra.codigo});
    // No row updated means that the rule set is gone. Throwing before gravaFaixas keeps ranges
    // from being inserted for a rule that does not exist.
    if (alteradas == 0)
        throw Error(u"O registro foi excluído por outro usuário."_s);
    gravaFaixas(db, ctx.company, *regra.codigo, faixas);
    app::GravaLogTabelaObrigatorio(db, kRotina, u"VD_COMISSAO_MARGEMLUCRO"_s, ctx.nome,
                                   u"SALVAR"_s, agora, antesRegra,
                                   imagemRegra(db, ctx.company, *regra.codigo));
    app::GravaLogTabelaObrigatorio(db, kRotina, u"VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s, ctx.nome,
                                   u"SALVAR"_s, agora, antesFaixas,
                                   imagemFaixas(db, ctx.company, *regra.codigo));
}

} // namespace

std::optional<RecusaComissao> SalvaComissaoMargemLucro(db::Database &db,
                                                       const ContextoComissao &ctx,
                                                       RegraMargemLucro &regra,
                                                       const QList<FaixaMargemLucro> &faixas)
{
    // The header needs only the server's date, so it is checked before any lock is taken.
    if (auto r = ValidaVigencia(regra, db::DataServidor(db).date()))
        return r;
    std::optional<RecusaComissao> recusa;
    const std::optional<int> codigoAntes = regra.codigo;
    // A failed save leaves the caller's rule as it was, without the code it drew.
    struct Restaura {
        RegraMargemLucro &r;
        std::optional<int> antes;
        bool feito = false;
        // Runs on a refusal as well as on an exception, which is why the restoring sits in a
        // destructor and not after the call.
        ~Restaura()
        {
            if (!feito)
                r.codigo = antes;
        }
    } restaura{regra, codigoAntes};
    db::runWithRetries(db, [&] {
        // The body may run more than once. Without this reset, a second attempt at a new rule set
        // would hold the code drawn by the first, take the update path and find no row; a refusal
        // from an earlier attempt would linger likewise.
        regra.codigo = codigoAntes;
        recusa.reset();
        db::Transaction tx(db);
        // One save per seller at a time, so two concurrent sets cannot both pass the check.
        db::lockCounter(db, u"VD_COMISSAO_MARGEMLUCRO"_s,
                        QString::number(ctx.company) + u"/"_s + QString::number(regra.vendedor));
        // Must come after the lock, so that it sees what a previous save for the same seller has
        // committed.
        recusa = ValidaConcorrencia(db, ctx.company, regra);
        if (!recusa)
            if (auto m = ValidaFaixasCompletas(faixas))
                recusa = RecusaComissao{*m, u"I"_s, u"FAIXAS"_s};
        // Leaves only the lambda, before anything of the rule is written and without reaching the
        // commit; the refusal reaches the caller through the captured variable.
        if (recusa)
            return;
        gravaRegra(db, ctx, regra, faixas);
        tx.commit();
    });
    // Reached only when no exception escaped, so the drawn code stays in regra just for a
    // committed save.
    restaura.feito = !recusa;
    return recusa;
}

void ExcluiComissaoMargemLucro(db::Database &db, const ContextoComissao &ctx, int codigo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The images are read first, because the audit rows are written after the rows themselves
        // are gone.
        const QString regra = imagemRegra(db, ctx.company, codigo);
        const QString faixas = imagemFaixas(db, ctx.company, codigo);
        db.write(u"DELETE FROM VD_COMISSAO_MARGEMLUCRO_FAIXAS WHERE COD_EMP = ? AND CODIGO = ?"_s,
                 {ctx.company, codigo});
        // When the rule set does not exist, the function ends quietly: no commit, no audit rows
        // and no error for the caller.
        if (db.write(u"DELETE FROM VD_COMISSAO_MARGEMLUCRO WHERE COD_EMP = ? AND CODIGO = ?"_s,
                     {ctx.company, codigo}) == 0)
            return;
        const QDateTime agora = agoraServidor(db);
        app::GravaLogTabelaObrigatorio(db, kRotina, u"VD_COMISSAO_MARGEMLUCRO"_s, ctx.nome,
                                       u"EXCLUIR"_s, agora, regra, QString());
        app::GravaLogTabelaObrigatorio(db, kRotina, u"VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s, ctx.nome,
                                       u"EXCLUIR"_s, agora, faixas, QString());
        tx.commit();
    });
}

QList<FaixaMargemLucro> CarregaFaixas(db::Database &db, int company, int codigo)
{
    QList<FaixaMargemLucro> faixas;
    QSqlQuery q = db.exec(u"SELECT CLASSIF_CLIENTE, PERC_INICIAL, PERC_FINAL, PERC_COMISSAO FROM"
                          " VD_COMISSAO_MARGEMLUCRO_FAIXAS WHERE COD_EMP = ? AND CODIGO = ?"
                          " ORDER BY CLASSIF_CLIENTE, PERC_INICIAL"_s,
                          {company, codigo});
    // Rounds the stored decimals back to the same whole units gravaFaixas started from, so loaded
    // ranges can go straight into the coverage test.
    while (q.next())
        faixas << FaixaMargemLucro{q.value(0).toString().trimmed(),
                                   emDecimosDeMilesimo(q.value(1).toDouble()),
                                   emDecimosDeMilesimo(q.value(2).toDouble()),
                                   emCentesimos(q.value(3).toDouble())};
    return faixas;
}

QStringList CarregaClassificacoes(db::Database &db, int company)
{
    QStringList lista{u"TODAS"_s};
    QSqlQuery q = db.exec(u"SELECT COD_CLASS FROM VD_CLASSCLI WHERE COD_EMP = ? ORDER BY"
                          " COD_CLASS"_s,
                          {company});
    while (q.next())
        lista << q.value(0).toString().trimmed();
    return lista;
}

// Builds the SQL and its parameters side by side: each condition appended must push its value in
// the same order, after the company. The LEFT JOIN keeps rule sets whose seller has no VD_VENDEDOR
// row, with an empty name; the two name filters drop them.
db::RowSet PesquisaComissaoMargem(db::Database &db, int company,
                                  const FiltroComissaoMargem &filtro)
{
    QString sql = u"SELECT C.COD_EMP, C.CODIGO, C.COD_VEND, V.NOME AS NOME_VDR, C.ATIVO,"
                  " C.DT_INI_VIG, C.DT_FIM_VIG, C.CAD_DATA, C.ALT_DATA"
                  " FROM VD_COMISSAO_MARGEMLUCRO C LEFT JOIN VD_VENDEDOR V ON V.COD_EMP ="
                  " C.COD_EMP AND V.COD_VEND = C.COD_VEND WHERE C.COD_EMP = ?"_s;
    QVariantList params{company};
    switch (filtro.opcao) {
    case PesquisaMargem::Todos:
        break;
    case PesquisaMargem::CodigoVendedor:
        if (filtro.semelhanca) {
            sql += u" AND CAST(C.COD_VEND AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(filtro.texto.trimmed());
        } else {
            bool ok = false;
            const int codigo = filtro.texto.trimmed().toInt(&ok);
            sql += u" AND C.COD_VEND = ?"_s;
            // Text that is not a number, empty text included, searches for seller -1.
            // ValidaVigencia refuses sellers of 0 or less, so the result is an empty list instead
            // of an error.
            params << (ok ? codigo : -1);
        }
        break;
    case PesquisaMargem::NomeVendedor:
        if (filtro.semelhanca) {
            sql += u" AND UPPER(V.NOME)"_s + db::likeOperator();
            // Both sides are put in upper case, which makes the name search ignore case. Unlike
            // the code search, it does not trim the typed text.
            params << db::likeContains(filtro.texto.toUpper());
        } else {
            sql += u" AND UPPER(V.NOME) = ?"_s;
            params << filtro.texto.toUpper();
        }
        break;
    case PesquisaMargem::PeriodoVigencia:
        // Finds sets that lie wholly inside the period, not those that merely touch it: for days 1
        // to 31, a set from day 10 to day 31 is listed, while one that began before day 1 is not.
        // The end bound is midnight after the last day, so that day is included.
        sql += u" AND C.DT_INI_VIG >= ? AND C.DT_FIM_VIG < ?"_s;
        params << meiaNoite(filtro.de) << meiaNoite(filtro.ate.addDays(1));
        break;
    }
    sql += u" ORDER BY C.CODIGO"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::commissions
