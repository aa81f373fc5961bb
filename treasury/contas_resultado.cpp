/*
 * Maintains the result accounts in TS_CONTARESULTADO, a tree whose level shows in the length of
 * the dotted code: 1, 3, 5, 8 or 13 characters, as in 1.1.1.01.0002. Typing help and normalisation
 * bring a code to that shape, and the parent lookup and validation rely on it. A save normalises,
 * validates, then writes the account and its cost link in one retried transaction. A delete locks
 * the account, runs its refusal checks and removes both. Refusals travel as a message, for
 * validation paired with a field key, and an empty result means the operation may go on.
 */
#include "treasury/contas_resultado.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

QString DigitaCodigoConta(const QString &texto, QChar tecla)
{
    const QString t = texto.trimmed();
    const qsizetype n = t.size();
    if (tecla == u'\b') {
        if (n == 0)
            return t;
        // At these lengths the last character is the first digit of a level, so its dot goes with
        // it: "1.1" becomes "1", not "1.".
        if (t.contains(u'.') && (n == 3 || n == 5 || n == 10))
            return t.left(n - 2);
        return t.left(n - 1);
    }
    // Lengths at which a level is complete and another may follow; 13 is absent because the last
    // level has no child.
    const bool separa = n == 1 || n == 3 || n == 5 || n == 8;
    if (tecla == u'.')
        return separa ? t + tecla : t;
    // isDigit also accepts digits of other scripts, hence the upper bound at '9'.
    if (!tecla.isDigit() || tecla.unicode() > u'9' || n >= 13)
        return t;
    return separa ? t + u'.' + tecla : t + tecla;
}

// Pads a partly typed last level and drops one made only of zeros. It works by length and
// position, so it expects the dots where DigitaCodigoConta puts them. A code already in final form
// comes out unchanged, which lets both the save and the validation call it.
QString NormalizaCodigoConta(const QString &codigo)
{
    QString c = codigo.trimmed();
    if (c.endsWith(u'.'))
        c.chop(1);
    const qsizetype n = c.size();
    const auto soZeros = [](const QString &s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar ch) { return ch == u'0'; });
    };
    if (n == 7) {
        const QString nivel = c.mid(6);
        return soZeros(nivel) ? c.left(5) : c.left(6) + nivel.rightJustified(2, u'0');
    }
    if (n >= 10 && n <= 13) {
        const QString nivel = c.mid(9);
        if (soZeros(nivel))
            return c.left(8);
        return n == 13 ? c : c.left(9) + nivel.rightJustified(4, u'0');
    }
    return c;
}

QString ContaPai(const QString &codigo)
{
    switch (codigo.size()) {
    case 3:
        return codigo.left(1);
    case 5:
        return codigo.left(3);
    case 8:
        return codigo.left(5);
    case 13:
        return codigo.left(8);
    default:
        return {};
    }
}

namespace {

// Expects a query selecting a constant such as 1: a nullable column could make a row that exists
// look absent.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

QString textoLongo(const ContaResultado &c)
{
    // The entries hold references into `c`, so the texts are not copied and the table must not
    // outlive this call.
    const struct {
        const QString &valor;
        int tamanho;
        const char16_t *campo;
    } campos[] = {{c.codConta, 13, u"Conta"},
                  {c.descricao, 250, u"Descrição"},
                  {c.apelido, 50, u"Apelido"},
                  {c.codContaEfd, 60, u"Conta Contábil Referente a EFD"}};
    for (const auto &f : campos)
        if (f.valor.trimmed().size() > f.tamanho)
            return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(f.campo)).arg(f.tamanho);
    return {};
}

// The checks that need no database, in order; the first failure wins. The second text of a refusal
// is the key of the field concerned.
RecusaContaResultado recusaObrigatorios(const ContaResultado &c)
{
    if (c.codConta.trimmed().isEmpty())
        return {u"Informe a conta!"_s, u"codigo"_s};
    if (c.descricao.trimmed().isEmpty())
        return {u"Informe a descrição!"_s, u"descricao"_s};
    if (c.codReduzido == 0)
        return {u"Informe o código reduzido!"_s, u"reduzido"_s};
    if (c.flagSintAnalit != u"S"_s && c.flagSintAnalit != u"A"_s)
        return {u"Informe se a conta é Sintética ou Analítica!"_s, u"tipo"_s};
    if (c.natContas.trimmed().isEmpty())
        return {u"Informe a natureza da conta!"_s, u"natureza"_s};
    if (const QString longo = textoLongo(c); !longo.isEmpty())
        return {longo, longo.startsWith(u"O campo Conta "_s) ? u"codigo"_s : u"descricao"_s};
    return {};
}

// Looks for the code in any of the four accounting columns of the company's products. It guards
// both changing an account's EFD code and deleting the account.
bool efdEmProduto(db::Database &db, int codEmp, const QString &efd)
{
    return existe(db,
                  u"SELECT 1 FROM CE_PRODUTOS WHERE COD_EMP = ? AND (COD_CTCONT_ENT = ? OR"
                  " COD_CTCONT_SAIDA = ? OR COD_CTCONT_PIS = ? OR COD_CTCONT_COFINS = ?)"_s,
                  {codEmp, efd, efd, efd, efd});
}

} // namespace

// Not limited to a company: an account of another one holding the same EFD code also counts. The
// account's own reduced code is excluded, so saving it again with its code unchanged is no clash.
bool EfdEmUsoPorOutraConta(db::Database &db, const QString &codContaEfd, int codReduzido)
{
    return existe(db,
                  u"SELECT 1 FROM TS_CONTARESULTADO WHERE COD_CONTA_EFD = ? AND COD_REDUZIDO <> ?"_s,
                  {codContaEfd.trimmed(), codReduzido});
}

// Returns the first refusal found, or an empty one. `efdAnterior` is the EFD code before editing
// and matters only for an existing account. Links are counted as given, so blank ones must be
// removed beforehand, as GravaContaResultado does.
RecusaContaResultado ValidaContaResultado(db::Database &db, const ContaResultado &c, bool nova,
                                          const QString &efdAnterior)
{
    if (RecusaContaResultado r = recusaObrigatorios(c))
        return r;
    const QString efd = c.codContaEfd.trimmed();
    if (c.efd && efd.isEmpty())
        return {u"Selecionada marcação para Conta Contábil referente à EFD, informe o código!"_s,
                u"efd"_s};
    if (!efd.isEmpty() && EfdEmUsoPorOutraConta(db, efd, c.codReduzido))
        return {u"Já existe conta com o código utilizado no campo de conta contábil refente à EFD!"_s,
                u"efd"_s};
    // Replacing or clearing an EFD code is refused while products still use the old one. An
    // account that had none may receive its first code freely.
    if (!nova && efd != efdAnterior.trimmed() && !efdAnterior.trimmed().isEmpty() &&
        efdEmProduto(db, c.codEmp, efdAnterior.trimmed()))
        return {u"Conta já vinculada à cadastro de produto, alteração não permitida!"_s, u"efd"_s};
    if (c.partVlApropCusto) {
        if (c.natContas != u"04"_s)
            return {u"Participantes nos valores de Apropriação de Custo devem contem natureza de"
                    " conta Contas de Resultado e ao menos uma Apropriação de Custo cadastrado.!"_s,
                    u"natureza"_s};
        if (c.vinculos.isEmpty())
            return {u"É necessário vincular ao menos uma Apropriação de Custo para prosseguir!"_s,
                    u"apropriacao"_s};
    }
    // The argument stands for the one link already there, which yields the text for refusing a
    // second.
    if (c.vinculos.size() > 1)
        return {RecusaVinculoCusto(1), u"apropriacao"_s};
    // The remaining checks concern the account code and the reduced code, neither of which the
    // UPDATE in gravaConta writes.
    if (!nova)
        return {};
    const QString codigo = NormalizaCodigoConta(c.codConta);
    if (existe(db, u"SELECT 1 FROM TS_CONTARESULTADO WHERE COD_CONTA = ?"_s, {codigo}))
        return {u"Conta %1 já está em uso! Informe outra conta."_s.arg(codigo), u"codigo"_s};
    if (const QString pai = ContaPai(codigo);
        !pai.isEmpty() && !existe(db, u"SELECT 1 FROM TS_CONTARESULTADO WHERE COD_CONTA = ?"_s,
                                  {pai}))
        return {u"O nível %1 não se encontra cadastrado nas contas de resultado.\rRealize o"
                " cadastro deste ou altere a conta informada para o cadastro atual!"_s.arg(pai),
                u"codigo"_s};
    if (existe(db, u"SELECT 1 FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = ?"_s, {c.codReduzido}))
        return {u"Código reduzido informado já está sendo utilizado!"_s, u"reduzido"_s};
    return {};
}

// Takes the number of links already present, before adding another: 0 gives an empty string, 1 or
// more the refusal.
QString RecusaVinculoCusto(int vinculosAtuais)
{
    return vinculosAtuais > 0
               ? u"Não é possível vincular mais de uma Apropriação de Custo a mesma Conta de"
                 " Resultados."_s
               : QString();
}

namespace {

void gravaConta(db::Database &db, const ContaResultado &c, bool nova)
{
    // These seven values fill the first seven placeholders of both statements, so their order must
    // match both column lists. An empty EFD code is stored as NULL.
    const QVariantList valores{c.descricao.trimmed().toUpper(),
                               c.apelido.trimmed().toUpper(),
                               c.flagSintAnalit,
                               c.natContas,
                               c.efd ? u"S"_s : u"N"_s,
                               c.codContaEfd.trimmed().isEmpty() ? QVariant()
                                                                 : QVariant(c.codContaEfd.trimmed()),
                               c.partVlApropCusto ? u"S"_s : u"N"_s};
    if (nova) {
        db.write(u"INSERT INTO TS_CONTARESULTADO (DESCRICAO, APELIDO, FLAG_SINTANALIT,"
                 " NAT_CONTAS, EFD, COD_CONTA_EFD, PART_VL_APROP_CUSTO, COD_EMP, COD_CONTA,"
                 " COD_REDUZIDO, DT_CADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 valores + QVariantList{c.codEmp, c.codConta, c.codReduzido,
                                        c.dtCadastro.startOfDay()});
        return;
    }
    // The account code and registration date are left out, so an edit keeps those first stored.
    if (db.write(u"UPDATE TS_CONTARESULTADO SET DESCRICAO = ?, APELIDO = ?, FLAG_SINTANALIT = ?,"
                 " NAT_CONTAS = ?, EFD = ?, COD_CONTA_EFD = ?, PART_VL_APROP_CUSTO = ?"
                 " WHERE COD_EMP = ? AND COD_REDUZIDO = ?"_s,
                 valores + QVariantList{c.codEmp, c.codReduzido}) == 0)
        throw Error(u"Conta de resultado não encontrada."_s);
}

void gravaVinculo(db::Database &db, const ContaResultado &c)
{
    // The links are replaced as a whole, so an empty list just removes the old one. The delete
    // goes by reduced code without company, in line with the validation, which accepts a new
    // reduced code only if no company has it.
    db.write(u"DELETE FROM CT_CUSTO_CONTARESULTADO WHERE COD_CONTARESULT = ?"_s,
             {c.codReduzido});
    for (const VinculoCustoConta &v : c.vinculos) {
        if (v.codCusto <= 0)
            continue;
        db.write(u"INSERT INTO CT_CUSTO_CONTARESULTADO (COD_EMP, COD_CONTARESULT, COD_CUSTO,"
                 " PERC_REAJUSTE) VALUES (?, ?, ?, ?)"_s,
                 {c.codEmp, c.codReduzido, v.codCusto,
                  v.percReajuste ? QVariant(*v.percReajuste) : QVariant()});
    }
}

// A step's failure under its message; a lost race goes out untouched to be run again.
void etapa(const QString &prefixo, const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const Error &e) {
        // The bare throw keeps the original exception object; a new Error with a prefix would no
        // longer be recognisable to db::runWithRetries as a conflict.
        if (db::isTransientConflict(e))
            throw;
        throw Error(prefixo + db::originalMessage(e));
    }
}

} // namespace

void GravaContaResultado(db::Database &db, ContaResultado conta, bool nova,
                         const QString &efdAnterior)
{
    // `conta` is a copy, so these clean-ups do not reach the caller. They come before validation
    // so that what is checked is what gets written, and a blank cost line cannot pass for a link.
    conta.codConta = NormalizaCodigoConta(conta.codConta);
    conta.vinculos.removeIf([](const VinculoCustoConta &v) { return v.codCusto <= 0; });
    if (const RecusaContaResultado r = ValidaContaResultado(db, conta, nova, efdAnterior))
        throw Error(r.mensagem);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        etapa(u"Erro ao salvar custo! Msg.Original: "_s, [&] { gravaConta(db, conta, nova); });
        etapa(u"Erro ao salvar vinculo Contas de Resultado X Custo! Msg.Original: "_s, [&] {
            gravaVinculo(db, conta);
            // The commit belongs to the second step, so its failure is reported under that step's
            // message. Account and link are committed together or not at all.
            tx.commit();
        });
    });
}

// Returns the reason against deleting, or an empty string. The tables are tried in order and the
// first one with a matching row decides the message.
QString RecusaExclusaoContaResultado(db::Database &db, int codEmp, int codReduzido)
{
    const QString naoPermitida = u"\rExclusão não permitida!"_s;
    // Each statement must take the company and the reduced code, in that order, since the loop
    // binds the same pair to every one.
    const struct {
        const char16_t *sql;
        QString mensagem;
    } ligacoes[] = {
        {u"SELECT 1 FROM TFORNECEDOR WHERE COD_EMP = ? AND CONTA_RESULTADO_RED = ?",
         u"Custo vinculado a um ou mais fornecedores."_s + naoPermitida},
        {u"SELECT 1 FROM CP_CONTASDESP WHERE COD_EMP = ? AND CONTA_RESULTADO_RED = ?",
         u"Custo vinculado a um ou mais contas de despesa."_s + naoPermitida},
        {u"SELECT 1 FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND CONTA_RESULTADO_RED = ?",
         u"Histórico vinculado a um ou mais títulos das movimentações\rnão processadas"
         " (Transferência, XML Entrada, etc)."_s +
             naoPermitida},
        {u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND CONTA_RESULTADO_RED = ?",
         u"Custo vinculado a um ou mais títulos em contas a pagar."_s + naoPermitida}};
    for (const auto &l : ligacoes)
        if (existe(db, QString::fromUtf16(l.sql), {codEmp, codReduzido}))
            return l.mensagem;
    // Products refer to the EFD code rather than the reduced code, so it is read first; a missing
    // or blank one skips the product check.
    const QString efd = db.scalar(u"SELECT COD_CONTA_EFD FROM TS_CONTARESULTADO WHERE COD_EMP = ?"
                                  " AND COD_REDUZIDO = ?"_s,
                                  {codEmp, codReduzido})
                            .toString()
                            .trimmed();
    if (!efd.isEmpty() && efdEmProduto(db, codEmp, efd))
        return u"Conta já vinculada à cadastro de produto, exclusão não permitida!"_s;
    return {};
}

void ExcluiContaResultado(db::Database &db, int codEmp, int codReduzido)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The lock comes before the refusal checks and is held until the transaction ends, so the
        // EFD code they read cannot be changed by another transaction before the DELETE.
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT COD_REDUZIDO FROM TS_CONTARESULTADO WHERE COD_EMP = ?"
                                   " AND COD_REDUZIDO = ?"_s,
                                   {codEmp, codReduzido});
        if (!q.next())
            throw Error(u"Conta de resultado não encontrada."_s);
        if (const QString r = RecusaExclusaoContaResultado(db, codEmp, codReduzido); !r.isEmpty())
            throw Error(r);
        db.write(u"DELETE FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND COD_REDUZIDO = ?"_s,
                 {codEmp, codReduzido});
        // The reduced code may be taken again: its cost link goes with the account.
        db.write(u"DELETE FROM CT_CUSTO_CONTARESULTADO WHERE COD_CONTARESULT = ?"_s,
                 {codReduzido});
        tx.commit();
    });
}

} // namespace tarvo::treasury
