/*
 * Exercises the supplier register from validation to the stored rows: refusals, the duplicate
 * warning, deactivation, contacts, posts and the account look-up. Tests start from fornecedor(),
 * which passes every check, and spoil or add one thing, so a refusal can be traced to that change.
 * GravaFornecedorCadastro returns the supplier's code, and LeCadastroFornecedor reads the record
 * back for a later change. The fixture grants two separate rights, one for the register and one
 * for posts, and creates the city and payment term the supplier refers to.
 */
#include "admin/cadastro_fornecedores.h"
#include "admin/tests/master_registers_fixture.h"
#include "framework/testing/failing_table.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

const QString cnpjValido = u"11222333000181"_s;
// Written with its dots on purpose: the check has to accept the number as people type it.
const QString ieValidaSP = u"110.042.490.114"_s;

struct SupplierRegister : admin::testing::MasterRegisters {
    SupplierRegister()
    {
        concede(DireitoCadastroFornecedores());
        concede(DireitoPostsFornecedor());
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')"_s);
    }
    CadastroFornecedor fornecedor()
    {
        CadastroFornecedor f;
        // Lower case, so that a test can see the save storing it in capitals.
        f.razaoSocial = u"laticinios serra ltda"_s;
        f.fantasia = u"SERRA"_s;
        f.cidade = 5;
        f.uf = u"SP"_s;
        f.cnpj = cnpjValido;
        f.ie = ieValidaSP;
        f.endereco = u"RUA DO LEITE"_s;
        f.cpg = 3;
        return f;
    }
    ContatoFornecedor contato(const QString &nome, int cpg = 3)
    {
        return {{}, nome, u"1932320000"_s, QString(), cpg};
    }
    int fornecedores() { return count(u"SELECT COUNT(*) FROM TFORNECEDOR"_s); }
};

} // namespace

TEST_F(SupplierRegister, AForeignSupplierNeedsNoDocumentAndAPersonNoStateRegistrationCheck)
{
    // UF "EX" marks a supplier abroad, who may leave both documents empty. A CPF makes the
    // supplier a person, whose second document is not checked as a state registration.
    CadastroFornecedor ex = fornecedor();
    ex.uf = u"EX"_s;
    ex.cnpj.clear();
    ex.ie.clear();
    const int exterior = GravaFornecedorCadastro(db, ex, 1, ana);
    EXPECT_EQ(LeCadastroFornecedor(db, 1, exterior)->cnpj, QString());
    CadastroFornecedor pf = fornecedor();
    pf.cnpj = u"529.982.247-25"_s;
    pf.ie = u"12.345.678-X"_s; // an RG, taken as typed
    const int pessoa = GravaFornecedorCadastro(db, pf, 1, ana);
    // Nothing in the input says person or company: the "F" follows from the 11 digits of the CPF.
    // Trimming drops any padding of a fixed-width column.
    EXPECT_EQ(db.scalar(u"SELECT PESSOA FROM TFORNECEDOR WHERE COD_FORN = ?"_s, {pessoa})
                  .toString()
                  .trimmed(),
              u"F"_s);
    // The dots and the dash are gone, so documents are compared and searched by their digits.
    EXPECT_EQ(db.scalar(u"SELECT CNPJ FROM TFORNECEDOR WHERE COD_FORN = ?"_s, {pessoa}).toString(),
              u"52998224725"_s);
    EXPECT_EQ(db.scalar(u"SELECT RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_FORN = ?"_s, {exterior})
                  .toString(),
              u"LATICINIOS SERRA LTDA"_s);
}

TEST_F(SupplierRegister, TheSavesRefusalsInTheRegistersOrder)
{
    // Each case spoils one field of a valid supplier. The two document cases differ: 13 digits fit
    // neither kind and get the general message, while 14 digits ending in 82 instead of 81 fail
    // the check digits and are named as a CNPJ.
    const struct {
        std::function<void(CadastroFornecedor &)> muda;
        const char16_t *mensagem;
    } casos[] = {
        {[](CadastroFornecedor &f) { f.razaoSocial.clear(); }, u"Informe a Razão Social"},
        {[](CadastroFornecedor &f) { f.cidade = 0; }, u"Escolha a Cidade"},
        {[](CadastroFornecedor &f) { f.cnpj = u"1122233300018"_s; }, u"CNPJ ou CPF inválido"},
        {[](CadastroFornecedor &f) { f.cnpj = u"11222333000182"_s; }, u"CNPJ inválido"},
        {[](CadastroFornecedor &f) { f.cpg = 0; }, u"Informe a condição de pagamento"},
        {[](CadastroFornecedor &f) {
             f.qtdDiasEstMin = 10;
             f.qtdDiasEstMax = 5;
         },
         u"Estoque máximo deve ser maior que estoque mínimo!"},
        {[](CadastroFornecedor &f) { f.ie = u"123456789012"_s; }, u"Inscrição estadual inválida!"},
    };
    for (const auto &c : casos) {
        CadastroFornecedor f = fornecedor();
        c.muda(f);
        EXPECT_EQ(refusal([&] { GravaFornecedorCadastro(db, f, 1, ana); }),
                  QString::fromUtf16(c.mensagem));
    }
    // Refusals come before any write, so eight attempts leave the table empty.
    EXPECT_EQ(fornecedores(), 0);
    // Maximum 0 passes with any minimum, and equal days pass.
    for (int maximo : {0, 10}) {
        CadastroFornecedor f = fornecedor();
        f.qtdDiasEstMin = 10;
        f.qtdDiasEstMax = maximo;
        EXPECT_EQ(refusal([&] { GravaFornecedorCadastro(db, f, 1, ana); }), QString());
    }
}

TEST_F(SupplierRegister, AnInvalidStateRegistrationIsAskedAndTakenOnceAccepted)
{
    CadastroFornecedor f = fornecedor();
    f.ie = u"123456789012"_s;
    const RecusaCadastroFornecedor r = ValidaFornecedorCadastro(f);
    // A wrong state registration is a question for the user and not a plain refusal when validated
    // directly. The save cannot ask, so it refuses the same number unless ieInvalidaAceita carries
    // the answer.
    EXPECT_TRUE(r.perguntaIE);
    EXPECT_EQ(r.mensagem, u"Inscrição estadual inválida! Deseja continuar?"_s);
    f.ieInvalidaAceita = true;
    EXPECT_FALSE(ValidaFornecedorCadastro(f).recusado());
    EXPECT_GT(GravaFornecedorCadastro(db, f, 1, ana), 0);
}

TEST_F(SupplierRegister, ADuplicateDocumentOnlyWarnsAndFourteenZerosAreNotLookedFor)
{
    const int primeiro = GravaFornecedorCadastro(db, fornecedor(), 1, ana);
    CadastroFornecedor segundo = fornecedor();
    // The warning is only a text for the user: it names the supplier already stored, and the save
    // below still goes through with a new code.
    EXPECT_EQ(AvisoDocumentoDuplicado(db, 1, segundo),
              u"Encontrado fornecedor com o mesmo CNPJ - Verifique: \rFornecedor :%1 LATICINIOS"
              " SERRA LTDA"_s.arg(primeiro));
    EXPECT_GT(GravaFornecedorCadastro(db, segundo, 1, ana), primeiro);
    // The same document in company 2 raises no warning, since the search stays within one company.
    EXPECT_EQ(AvisoDocumentoDuplicado(db, 2, segundo), QString());
    // Both stored suppliers now carry the very document asked for, so the empty answer shows that
    // the search was skipped and not that it found nothing.
    db.exec(u"UPDATE TFORNECEDOR SET CNPJ = '00000000000000'"_s);
    segundo.cnpj = u"00000000000000"_s;
    EXPECT_EQ(AvisoDocumentoDuplicado(db, 1, segundo), QString());
}

TEST_F(SupplierRegister, DeactivatingStampsTheUserAndTimeOnce)
{
    // Read back after the first save so that f carries its code and the later saves change this
    // supplier instead of adding another.
    CadastroFornecedor f = *LeCadastroFornecedor(db, 1, GravaFornecedorCadastro(db, fornecedor(), 1, ana));
    f.ativo = u"N"_s;
    GravaFornecedorCadastro(db, f, 1, ana);
    const QString sql = u"SELECT USUARIO_INATIVACAO, DATA_INATIVACAO FROM TFORNECEDOR"_s;
    EXPECT_EQ(db.scalar(sql).toString(), u"ANA"_s);
    // A different name is planted in the stamp; if the next save of the already inactive supplier
    // stamped again, it would turn back into ANA.
    db.exec(u"UPDATE TFORNECEDOR SET USUARIO_INATIVACAO = 'OUTRO'"_s);
    f.fantasia = u"SERRA NOVA"_s;
    GravaFornecedorCadastro(db, f, 1, ana);
    EXPECT_EQ(db.scalar(sql).toString(), u"OUTRO"_s);
    // Three saves have run by now, the creation and two changes, and two log rows are expected.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'TFORNECEDOR'"_s), 2);
}

TEST_F(SupplierRegister, AContactNeedsAPaymentTerm)
{
    CadastroFornecedor f = fornecedor();
    f.contatos << contato(u"joao"_s, 0);
    EXPECT_EQ(refusal([&] { GravaFornecedorCadastro(db, f, 1, ana); }),
              u"Informe a Condição de Pagamento."_s);
    // The same rule seen through validation, which also tells the form the page holding the
    // contacts.
    EXPECT_EQ(ValidaFornecedorCadastro(f).pagina, u"Comercial"_s);
    f.contatos.first().cpg = 3;
    const int cod = GravaFornecedorCadastro(db, f, 1, ana);
    const CadastroFornecedor lido = *LeCadastroFornecedor(db, 1, cod);
    ASSERT_EQ(lido.contatos.size(), 1);
    // Contact names are stored in capitals, like the supplier's name.
    EXPECT_EQ(lido.contatos.first().nome, u"JOAO"_s);
}

TEST_F(SupplierRegister, AFailingPostLeavesNoSupplierContactOrPost)
{
    CadastroFornecedor f = fornecedor();
    f.contatos << contato(u"JOAO"_s);
    f.novosPosts << u"Primeira visita"_s;
    {
        // Makes writing the posts table fail while falha lives; the inner block ends that before
        // the counts are taken.
        tarvo::testing::FalhaAoGravar falha(db, u"TFORNECEDOR_RELACIONAMENTO"_s, u"disco cheio"_s);
        EXPECT_FALSE(refusal([&] { GravaFornecedorCadastro(db, f, 1, ana); }).isEmpty());
    }
    // Supplier, contact and post are saved as one unit: the failure on the post must undo the
    // other two as well.
    EXPECT_EQ(fornecedores(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TFORNECEDOR_CONTATO"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TFORNECEDOR_RELACIONAMENTO"_s), 0);
}

TEST_F(SupplierRegister, PostsAreNumberedAboveTheHighestStoredAndShownNewestFirst)
{
    CadastroFornecedor f = fornecedor();
    f.novosPosts << u"Primeira visita"_s;
    const int cod = GravaFornecedorCadastro(db, f, 1, ana);
    // Moves the stored post to number 7 and gives it a fixed time, so that both the next numbers
    // and the end of the shown text are predictable.
    db.exec(u"UPDATE TFORNECEDOR_RELACIONAMENTO SET COD_MSG = 7, DATAHORA = ?"_s,
            {QDateTime(QDate(2026, 12, 1), QTime(9, 30))});
    CadastroFornecedor alterado = *LeCadastroFornecedor(db, 1, cod);
    alterado.novosPosts << u"Segunda visita"_s << u"Terceira visita"_s;
    GravaFornecedorCadastro(db, alterado, 1, ana);
    QSqlQuery q = db.exec(u"SELECT COD_MSG, MSG FROM TFORNECEDOR_RELACIONAMENTO ORDER BY COD_MSG"_s);
    QStringList numeros;
    while (q.next())
        numeros << q.value(0).toString() + u":"_s + q.value(1).toString();
    // The save renumbers the posts from 7 + 1 with the newest first: the third visit gets 8, the
    // second 9 and the old post moves from 7 to 10. Ascending numbers thus read from newest to
    // oldest.
    EXPECT_EQ(numeros, (QStringList{u"8:Terceira visita"_s, u"9:Segunda visita"_s,
                                    u"10:Primeira visita"_s}));
    const QString texto = TextoPostsFornecedor(db, 1, cod);
    // Compared up to the time only, because the new posts carry the moment of the save.
    EXPECT_TRUE(texto.startsWith(u"Criado por ANA - ERP em "_s)) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(u"em 01/12/2026 09:30\rPrimeira visita"_s)) << texto.toStdString();
    // Posts need their own right.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 5 AND ITEM = 9"_s);
    alterado = *LeCadastroFornecedor(db, 1, cod);
    alterado.novosPosts << u"Quarta"_s;
    EXPECT_FALSE(refusal([&] { GravaFornecedorCadastro(db, alterado, 1, ana); }).isEmpty());
}

TEST_F(SupplierRegister, TheReducedCodeLookupBindsTheDigitsAndReadsTheCompanyOnly)
{
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO) VALUES"
            " (1, '3.1.01', 310), (1, '3.1.02', 3120), (2, '3.9.99', 399)"_s);
    // Both 310 and 3120 begin with 31, and 310 is returned; one more digit, 312, leaves just 3120.
    // Account 399 belongs to company 2, so 39 finds nothing here.
    EXPECT_EQ(PesquisaContaReduzida(db, 1, u"31"_s), 310);
    EXPECT_EQ(PesquisaContaReduzida(db, 1, u"312"_s), 3120);
    EXPECT_EQ(PesquisaContaReduzida(db, 1, u"39"_s), std::nullopt);
    // Only the digits count: "311".
    EXPECT_EQ(PesquisaContaReduzida(db, 1, u"3' OR 1=1 --"_s), std::nullopt);
    // Without digits nothing narrows the search, and the answer is 310 again.
    EXPECT_EQ(PesquisaContaReduzida(db, 1, QString()), 310);
}
