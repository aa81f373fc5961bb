// The handheld register's rules: the checks in their order, the save and delete in one
// transaction each, the copy under the next free code and the structure paths.

#include "salesforce/cadastro_pdas.h"
#include "salesforce/estrutura_pdas.h"
#include "salesforce/tests/handheld_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "sales/acesso_modulo_pda.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using tarvo::testing::TestDatabase;

// Starts every register test with company 1's user 5 holding full rights on the handheld menu
// item, and with two branches to refer to.
struct Cadastro : HandheldDb {
    Cadastro()
    {
        seedAdmAfvMenu(db());
        // Copies its rows from TMENU, so seedAdmAfvMenu has to run first. On an empty TMENU this
        // would insert nothing and raise no error.
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 5, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                  " FROM TMENU WHERE SISTEMA = ? AND DESCRICAO = 'Cadastro PDAs'"_s,
                  {SistemaAdmAfv()});
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                  " (1, 1, 'MATRIZ', 'SP'), (1, 7, 'FILIAL VAN', 'MG')"_s);
    }
    // Counts by code alone, whatever the company. The table name is joined into the text because
    // SQL cannot bind an identifier, while the code is bound.
    int linhas(const QString &tabela, const QString &id)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE ID_PDA = ?"_s, {id}).toInt();
    }
};

// A Palm handheld that passes every check.
CadastroPdas palm(const QString &id)
{
    // The operating system is not among the fields set below, so it comes from the defaults of
    // NovoCadastroPdas. The Windows case has to set TIPO_SO itself.
    CadastroPdas c = NovoCadastroPdas();
    const std::pair<const char16_t *, QVariant> campos[] = {
        {u"ID_PDA", id},          {u"MODELO", u"palm vendedor"_s}, {u"FTP_SINCRON", u"VEND"_s + id},
        {u"SERVICENAME", u"SRV"_s}, {u"TIME_OUT", 30},          {u"DELAY_FTP", 2},
        {u"TAMANHO_BLOCO", 512},  {u"QTDPEDFAT", 3},            {u"DIRTEMPDOWNLOADPDB", u"C:\\AFV\\"_s},
        {u"USUARIO_PDA", u"vend"_s}, {u"SENHA_PDA", u"segredo"_s}, {u"HAB_VER_CRED_CLI", u"0"_s}};
    for (const auto &[coluna, valor] : campos)
        c.pda[QString::fromUtf16(coluna)] = valor;
    return c;
}

// Flattens the optional refusal to text so that acceptance compares equal to an empty string.
QString mensagem(const std::optional<RecusaPda> &r)
{
    return r ? r->mensagem : QString();
}

TEST(CadastroPdas, TheChecksOfASaveInTheRegistersOrder)
{
    Cadastro f;
    // Handheld 02 is stored before the cases run because two of them need its branch 7 and its
    // e-mail to be taken already.
    CadastroPdas van = palm(u"02"_s);
    van.pda[u"HAB_PRONTA_ENTREGA"_s] = u"S"_s;
    van.pda[u"FIL_PRONTA_ENTREGA"_s] = 7;
    van.pda[u"UF_PRONTA_ENTREGA"_s] = u"MG"_s;
    van.pda[u"COD_TRAT_FISC_ESTADO"_s] = 1;
    van.pda[u"COD_TRAT_FISC_FORA_ESTADO"_s] = 2;
    van.pda[u"EMAIL"_s] = u"ana@exemplo.com.br"_s;
    ASSERT_EQ(GravaCadastroPdas(f.db(), van).recusa.has_value(), false);
    // Starts from a valid handheld 03 and overwrites just the listed columns, so a refusal can be
    // traced to those columns.
    const auto com = [](std::initializer_list<std::pair<const char16_t *, QVariant>> campos) {
        CadastroPdas c = palm(u"03"_s);
        for (const auto &[coluna, valor] : campos)
            c.pda[QString::fromUtf16(coluna)] = valor;
        return c;
    };
    // A null recusa means the record must pass. The limit of 8 invoiced orders is tried at 0, 8
    // and 9, and 9 passes once TIPO_HISTORICO_VENDAS is 1. The Windows case turns on automatic
    // sync and van delivery without their data, which would be refused on a Palm.
    const struct {
        const char *nome;
        CadastroPdas cadastro;
        const char *recusa;
    } casos[] = {
        {"a Palm handheld", palm(u"03"_s), nullptr},
        {"a letter in the code", com({{u"ID_PDA", u"0A"_s}}),
         "O código do PDA deve conter somente dígitos!"},
        {"a Palm without service name", com({{u"SERVICENAME", QString()}}),
         "Informe o service name do PDA!"},
        {"a Windows or Android one without Palm or van data",
         com({{u"TIPO_SO", u"W"_s}, {u"SERVICENAME", {}}, {u"TIME_OUT", {}}, {u"DELAY_FTP", {}},
              {u"TAMANHO_BLOCO", {}}, {u"SINC_AUTO", u"S"_s}, {u"HAB_PRONTA_ENTREGA", u"S"_s}}),
         nullptr},
        {"9 invoiced orders", com({{u"QTDPEDFAT", 9}}),
         "Qtd. de Pedidos Faturadas não deve ser maior que 8!"},
        {"8 invoiced orders", com({{u"QTDPEDFAT", 8}}), nullptr},
        {"0 invoiced orders", com({{u"QTDPEDFAT", 0}}), nullptr},
        {"9 under the two months' history", com({{u"QTDPEDFAT", 9}, {u"TIPO_HISTORICO_VENDAS", 1}}),
         nullptr},
        {"a Palm's times on without times", com({{u"SINC_AUTO", u"S"_s}}),
         "Informe a hora programada da sincronização!"},
        {"the van branch of handheld 02",
         com({{u"HAB_PRONTA_ENTREGA", u"S"_s}, {u"FIL_PRONTA_ENTREGA", 7}, {u"UF_PRONTA_ENTREGA", u"MG"_s}}),
         "A Filial: 7-FILIAL VAN está cadastrada para o Palm: 02-PALM VENDEDOR"},
        {"a cut-off of four characters",
         com({{u"HAB_CORTE_DT_ENTREGA", u"S"_s}, {u"HORARIO_CORTE_DT_ENTREGA", u"9:00"_s}}),
         "Informe um horário válido para corte da data de entrega!\nOperação cancelada."},
        {"a cut-off of five", com({{u"HAB_CORTE_DT_ENTREGA", u"S"_s}, {u"HORARIO_CORTE_DT_ENTREGA", u"09:00"_s}}),
         nullptr},
        {"the e-mail of handheld 02", com({{u"EMAIL", u"ana@exemplo.com.br"_s}}),
         "Endereço de e-mail já foi cadastrado para o PDA 02.\ne não pode ser repetido. "
         "Operação cancelada!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(mensagem(ValidaCamposPda(f.db(), c.cadastro)),
                  c.recusa ? QString::fromUtf8(c.recusa) : QString());
    }
    // Its own address and van branch pass when handheld 02 is saved again.
    EXPECT_EQ(mensagem(ValidaCamposPda(f.db(), van, u"02"_s)), QString());
}

TEST(CadastroPdas, TheListRowsAreCheckedAsTheyAreAdded)
{
    Cadastro f;
    // Seller 10 is tied to handheld 04 in his own row, seller 11 is free, and seller 99 is never
    // created.
    f.vendedor(1, 10, u"04"_s);
    f.vendedor(1, 11, QString());
    EXPECT_EQ(ValidaVendedorGerente(f.db(), u"04"_s, 99, {}),
              std::optional<QString>(u"Vendedor selecionado não cadastrado!"_s));
    // The same message has two causes. Here seller 11 is already in the list passed in; in the
    // next check the list is empty, but seller 10's own row points at handheld 04.
    EXPECT_EQ(ValidaVendedorGerente(f.db(), u"04"_s, 11, {11}),
              std::optional<QString>(u"Vendedor já está vinculado ao PDA selecionado!"_s));
    EXPECT_EQ(ValidaVendedorGerente(f.db(), u"04"_s, 10, {}),
              std::optional<QString>(u"Vendedor já está vinculado ao PDA selecionado!"_s));
    EXPECT_EQ(ValidaVendedorGerente(f.db(), u"04"_s, 11, {}), std::nullopt);
    const QList<FilialAtendPda> outras{{1, u"1"_s, u"MATRIZ"_s}};
    // The order " 1" collides with the stored "1" despite its leading space, and the different
    // name does not make the row distinct. Branch 1 with order 2 passes further down.
    EXPECT_EQ(mensagem(ValidaFilialAtend({1, u" 1"_s, u"DE NOVO"_s}, outras)),
              u"Filial e Ordem já cadastradas."_s);
    EXPECT_EQ(mensagem(ValidaFilialAtend({1, u"x"_s, u"DE NOVO"_s}, outras)),
              u"Ordem deve ser um inteiro."_s);
    EXPECT_EQ(mensagem(ValidaFilialAtend({1, u"2"_s, u"DE NOVO"_s}, outras)), QString());
    CadastroPdas c = palm(u"04"_s);
    c.tiposSupervisor = TiposMovimentoSupervisorFaltantes(f.db(), c.tiposSupervisor);
    f.db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, ATIVO) VALUES"
                " (1, 5, 'VENDA', 'S'), (1, 6, 'TROCA', 'S'), (2, 7, 'OUTRA', 'S')"_s);
    // Types 5 and 6 belong to company 1 and 7 to company 2, so this call adds two. The repeat
    // finds both in the list and adds none, leaving 2 rather than 4.
    c.tiposSupervisor += TiposMovimentoSupervisorFaltantes(f.db(), c.tiposSupervisor);
    c.tiposSupervisor += TiposMovimentoSupervisorFaltantes(f.db(), c.tiposSupervisor);
    ASSERT_EQ(c.tiposSupervisor.size(), 2);
    EXPECT_EQ(c.tiposSupervisor[1].APELIDO, u"TROCA"_s);
    EXPECT_EQ(c.tiposSupervisor[1].HAB_VENDA, u"N"_s);
}

TEST(CadastroPdas, ASuspensionStatusOtherThanZeroOrOneShowsNoText)
{
    const std::pair<const char *, const char *> casos[] = {
        {"0", "Ativa"}, {"1", "Inativa"}, {"2", ""}, {"", ""}};
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(TextoStatusSuspensao(QString::fromLatin1(codigo)), QString::fromUtf8(texto)) << codigo;
}

TEST(CadastroPdas, TheListIsTheCurrentCompanysSearchedByTheChosenColumn)
{
    Cadastro f;
    // The one-digit "9" separates the two sort orders: as text it comes after "10", as a number
    // before it.
    for (const char *id : {"01", "02", "10", "9"}) {
        CadastroPdas c = palm(QString::fromLatin1(id));
        c.pda[u"MODELO"_s] = u"PALM "_s + QString::fromLatin1(id) + (QString::fromLatin1(id) == u"10"_s ? u" 50%"_s : QString());
        ASSERT_EQ(mensagem(GravaCadastroPdas(f.db(), c).recusa), QString()) << id;
    }
    // Code 03 of company 2 contains a 0 and would turn up in several results if the list were not
    // limited to the current company.
    f.pda(2, u"03"_s, u"S"_s, u"X"_s);
    f.vendedor(1, 77, u"02"_s);
    using C = FiltroPdas::Coluna;
    // The third filter value chooses between containing the text and equalling it: "0" is
    // contained in 01, 02 and 10 but equals no code. The fifth sorts by the code's number, giving
    // 01, 02, 9, 10.
    const struct {
        const char *nome;
        FiltroPdas filtro;
        QStringList codigos;
    } casos[] = {
        {"everything of the company", {C::Codigo, QString(), true, true}, {u"01"_s, u"02"_s, u"10"_s, u"9"_s}},
        {"a code contained", {C::Codigo, u"0"_s}, {u"01"_s, u"02"_s, u"10"_s}},
        {"a code equal", {C::Codigo, u"0"_s, false}, {}},
        {"a description", {C::Descricao, u"palm 0"_s}, {u"01"_s, u"02"_s}},
        {"a typed percent is a letter", {C::Descricao, u"50%"_s}, {u"10"_s}},
        {"the seller", {C::Vendedor, u"77"_s, false}, {u"02"_s}},
        {"by the code's number", {C::Codigo, QString(), true, true, true}, {u"01"_s, u"02"_s, u"9"_s, u"10"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList codigos;
        for (const LinhaPda &l : ListaPdas(f.db(), c.filtro))
            codigos << l.ID_PDA;
        // Compares the lists position by position, so a wrong order fails as well as a wrong set
        // of codes.
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST(CadastroPdas, ASaveWritesEverythingOrNothing)
{
    Cadastro f;
    CadastroPdas c = palm(u"05"_s);
    // Has no closing backslash. The save adds one, and C:\AFV\TEMP is stored as C:\AFV\TEMP\.
    c.pda[u"DIRTEMPDOWNLOADPDB"_s] = u"C:\\AFV\\TEMP"_s;
    c.pda[u"SINC_AUTO"_s] = u"S"_s;
    c.horarios = {u"08:00"_s, u"12:30"_s};
    c.filiais = {{1, u"1"_s, u"MATRIZ"_s}};
    c.pda[u"PREPOSTO"_s] = u"S"_s; // no structure level: stored as 'N'
    c.pda[u"HAB_BLOQ_PRECOMAXIMO"_s] = u"S"_s;
    c.pda[u"PERC_MAX_VLRVENDA"_s] = u"1,5"_s; // as typed
    {
        // Makes the write to the sync times fail, so any handheld or report row written before it
        // has to be rolled back. The enclosing braces end falha before the next save, which must
        // write to the same table.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"PDA_SINC_AUTO"_s, u"disco cheio"_s);
        EXPECT_THROW(GravaCadastroPdas(f.db(), c), Error);
    }
    for (const char16_t *tabela : {u"PDAS_PDA", u"PDAS_RELATORIOS", u"PDA_SINC_AUTO"})
        EXPECT_EQ(f.linhas(QString::fromUtf16(tabela), u"05"_s), 0) << QString::fromUtf16(tabela).toStdString();
    EXPECT_EQ(GravaCadastroPdas(f.db(), c).ID_PDA, u"05"_s);
    // This query and the two scalar reads below have no WHERE and rely on 05 being the sole
    // handheld stored so far. Adding another above them would make the results ambiguous.
    EXPECT_EQ(f.db().scalar(u"SELECT DIRTEMPDOWNLOADPDB FROM PDAS_PDA"_s).toString(),
              u"C:\\AFV\\TEMP\\"_s);
    EXPECT_EQ(f.linhas(u"PDA_SINC_AUTO"_s, u"05"_s), 2);
    EXPECT_EQ(f.linhas(u"PDAS_RELATORIOS"_s, u"05"_s), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT PREPOSTO FROM PDAS_PDA"_s).toString(), u"N"_s);
    // The comma typed in "1,5" is read as the decimal separator, so the column holds 1.5.
    EXPECT_DOUBLE_EQ(f.db().scalar(u"SELECT PERC_MAX_VLRVENDA FROM PDAS_PDA"_s).toDouble(), 1.5);
    CadastroPdas letras = palm(u"11"_s);
    letras.pda[u"VR_MIN_BLOQUEIO"_s] = u"dez"_s;
    // Text that is no number in a numeric column is thrown as an Error, unlike a broken rule,
    // which comes back in recusa. Callers have to handle both.
    EXPECT_THROW(GravaCadastroPdas(f.db(), letras), Error);
    // A list row its rule refuses stops the save.
    CadastroPdas gerente = palm(u"08"_s);
    gerente.vendedoresGerente = {99};
    EXPECT_EQ(mensagem(GravaCadastroPdas(f.db(), gerente).recusa),
              u"Vendedor selecionado não cadastrado!"_s);
    EXPECT_EQ(f.linhas(u"PDAS_PDA"_s, u"08"_s), 0);
    // Another company's code is refused naming it.
    f.pda(2, u"06"_s, u"S"_s, u"X"_s);
    // Codes are unique across companies: palm("06") is saved for company 1 and collides with the
    // row of company 2.
    EXPECT_EQ(mensagem(GravaCadastroPdas(f.db(), palm(u"06"_s)).recusa),
              u"O código 06 já está cadastrado para o PDA da empresa 2. Operação cancelada!"_s);
}

TEST(CadastroPdas, DeletingAHandheldTakesItsListsAndLeavesItsSellers)
{
    Cadastro f;
    // Seller 11 is tied to 07 through his own row, while seller 12 is put on the handheld's
    // manager list below. The delete treats the two links differently.
    f.vendedor(1, 11, u"07"_s);
    f.vendedor(1, 12, QString());
    CadastroPdas c = palm(u"07"_s);
    c.horarios = {u"08:00"_s};
    c.vendedoresGerente = {12};
    c.filiais = {{1, u"1"_s, u"MATRIZ"_s}};
    c.tiposSupervisor = {{5}};
    ASSERT_EQ(GravaCadastroPdas(f.db(), c).ID_PDA, u"07"_s);
    ExcluiCadastroPdas(f.db(), u"07"_s);
    // These are the tables keyed by the handheld's code that the delete must empty. A new list
    // table belongs here too, or rows left in it go unnoticed.
    for (const char16_t *tabela : {u"PDAS_PDA", u"PDA_SINC_AUTO", u"PDA_PDAS_GERVEND",
                                   u"PDAS_RELATORIOS", u"PDAS_SUPER_TPMOVTO", u"PDAS_FILIAL_ATEND"})
        EXPECT_EQ(f.linhas(QString::fromUtf16(tabela), u"07"_s), 0) << QString::fromUtf16(tabela).toStdString();
    // The seller keeps code 07 after the handheld is gone, so readers of VD_VENDEDOR.ID_PDA can
    // meet a code that has no row in PDAS_PDA.
    EXPECT_EQ(f.db().scalar(u"SELECT ID_PDA FROM VD_VENDEDOR WHERE COD_VEND = 11"_s).toString(),
              u"07"_s);
}

TEST(CadastroPdas, TheServingBranchesSentAtOnceAreCheckedAndOnlyForAStoredHandheld)
{
    Cadastro f;
    ASSERT_EQ(GravaCadastroPdas(f.db(), palm(u"07"_s)).ID_PDA, u"07"_s);
    f.pda(2, u"08"_s, u"S"_s, u"P08"_s); // another company's
    const FilialAtendPda matriz{1, u"1"_s, u"MATRIZ"_s};
    // The cases run in order on one database, and gravadas is the count left after each. Two
    // branches may share order 1, giving 2 rows; the duplicate is refused and leaves those 2; the
    // third call replaces the list, leaving 1. Code 09 does not exist and 08 belongs to another
    // company, so both get the same refusal.
    const struct {
        const char16_t *id;
        QList<FilialAtendPda> filiais;
        QString recusa;
        int gravadas;
    } casos[] = {
        {u"07", {matriz, {7, u"1"_s, u"VAN"_s}}, {}, 2},
        {u"07", {matriz, matriz}, u"Filial e Ordem já cadastradas."_s, 2},
        {u"07", {matriz}, {}, 1},
        {u"09", {matriz}, u"PDA 09 não cadastrado."_s, 0},
        {u"08", {matriz}, u"PDA 08 não cadastrado."_s, 0},
    };
    for (const auto &caso : casos) {
        const QString id = QString::fromUtf16(caso.id);
        EXPECT_EQ(mensagem(GravaFiliaisAtendPda(f.db(), id, caso.filiais)), caso.recusa);
        EXPECT_EQ(f.linhas(u"PDAS_FILIAL_ATEND"_s, id), caso.gravadas) << id.toStdString();
    }
}

TEST(CadastroPdas, ACopyTakesTheNextCodeOfEveryCompanyAndCarriesTheLists)
{
    Cadastro f;
    f.vendedor(1, 12, QString());
    f.db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, ATIVO) VALUES"
                " (1, 5, 'VENDA', 'S')"_s);
    CadastroPdas origem = palm(u"09"_s);
    origem.pda[u"EMAIL"_s] = u"ana@exemplo.com.br"_s;
    origem.pda[u"SINC_AUTO"_s] = u"S"_s;
    origem.horarios = {u"08:00"_s};
    origem.vendedoresGerente = {12};
    origem.filiais = {{1, u"1"_s, u"MATRIZ"_s, u"S"_s}};
    origem.relatorios = RelatoriosPda{u"1"_s, u"1"_s, u"1"_s, u"1"_s};
    origem.tiposSupervisor = {{5, {}, u"S"_s, u"N"_s, u"S"_s}};
    ASSERT_EQ(GravaCadastroPdas(f.db(), origem).recusa.has_value(), false);
    f.db().exec(u"UPDATE PDAS_PDA SET VERSAO_AFV = '3.1', COD_TREE = '09'"_s);
    f.pda(2, u"5"_s, u"S"_s, u"X"_s);
    // The highest number of any company counts: 09 here against 5 in company 2 gives 10. Once
    // company 1's rows are deleted, 5 is the highest and the next code is padded to 06.
    EXPECT_EQ(ProximoIdPda(f.db()), u"10"_s);
    f.db().exec(u"DELETE FROM PDAS_PDA WHERE COD_EMP = 1"_s);
    EXPECT_EQ(ProximoIdPda(f.db()), u"06"_s);
    ASSERT_EQ(GravaCadastroPdas(f.db(), origem).recusa.has_value(), false);
    f.db().exec(u"UPDATE PDAS_PDA SET VERSAO_AFV = '3.1' WHERE ID_PDA = '09'"_s);
    // Raises the highest code to 12 in the other company, so the copy of 09 must propose 13 and
    // not 10.
    f.pda(2, u"12"_s, u"S"_s, u"Y"_s);

    const CadastroPdas copia = CopiaCadastroPdas(f.db(), u"09"_s);
    EXPECT_EQ(copia.texto(u"ID_PDA"_s), u"13"_s);
    // Nothing is stored until the copy is saved, so a cancelled copy leaves no row.
    for (const char16_t *tabela : {u"PDAS_PDA", u"PDA_SINC_AUTO", u"PDA_PDAS_GERVEND",
                                   u"PDAS_RELATORIOS", u"PDAS_SUPER_TPMOVTO", u"PDAS_FILIAL_ATEND"})
        EXPECT_EQ(f.linhas(QString::fromUtf16(tabela), u"13"_s), 0);
    CadastroPdas editada = copia;
    editada.pda[u"FTP_SINCRON"_s] = u"VEND13"_s;
    // The option tells the save that 13 was proposed by a copy and not typed. That is what lets a
    // later save move to another code when the proposed one has been taken meanwhile.
    ASSERT_EQ(GravaCadastroPdas(f.db(), editada, {.codigoPropostoCopia = u"13"_s}).ID_PDA, u"13"_s);
    const CadastroPdas gravada = *LeCadastroPdas(f.db(), u"13"_s);
    EXPECT_EQ(gravada.horarios, QStringList{u"08:00"_s});
    EXPECT_EQ(gravada.vendedoresGerente, QList<int>{12});
    ASSERT_EQ(gravada.filiais.size(), 1);
    // The source had "S" here and "1" in REL_PRONTAENTREGA. The copy drops both van delivery
    // settings, while the financial position report and the supervisor's rights are carried over.
    EXPECT_EQ(gravada.filiais[0].HAB_PRONTAENTREGA, QString());
    EXPECT_EQ(gravada.relatorios->REL_POSICAOFINANCEIRA, u"1"_s);
    EXPECT_EQ(gravada.relatorios->REL_PRONTAENTREGA, QString());
    ASSERT_EQ(gravada.tiposSupervisor.size(), 1);
    EXPECT_EQ(gravada.tiposSupervisor[0].HAB_BONIF, u"S"_s);
    // The e-mail may not repeat between handhelds, so a copy that kept it would be refused on
    // saving. The version stays with the source as well.
    EXPECT_TRUE(gravada.texto(u"EMAIL"_s).isEmpty());
    EXPECT_TRUE(gravada.texto(u"VERSAO_AFV"_s).isEmpty());
    EXPECT_EQ(gravada.texto(u"COD_TREE"_s), QString());
    EXPECT_EQ(gravada.texto(u"SERVICENAME"_s), u"SRV"_s);
    // Compares the stored column values themselves, not opened passwords, so the copy must take
    // over the value exactly as it is stored.
    EXPECT_EQ(f.db().scalar(u"SELECT SENHA_PDA FROM PDAS_PDA WHERE ID_PDA = '13'"_s),
              f.db().scalar(u"SELECT SENHA_PDA FROM PDAS_PDA WHERE ID_PDA = '09'"_s));
}

// Levels 1 (top) and 2; 01 and 02 at the top, 03 under 01, 04 under 03 (an agent).
struct Estrutura : Cadastro {
    // Saves run from the top down because a path is built on the superior's: 01, then 01.03, then
    // 01.03.04. The constructor uses EXPECT because ASSERT returns from the function, which a
    // constructor does not allow.
    Estrutura()
    {
        db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ) VALUES (1, 'GERENTE', 1),"
                  " (2, 'SUPERVISOR', 2), (3, 'VENDEDOR', 3)"_s);
        for (const auto &[id, nivel, superior] :
             {std::tuple{"01", 1, ""}, {"02", 1, ""}, {"03", 2, "01"}, {"04", 3, "03"}}) {
            CadastroPdas c = palm(QString::fromLatin1(id));
            c.pda[u"ID_ESTRUTURA"_s] = nivel;
            c.pda[u"COD_SUPERIOR_ESTREMP"_s] = QString::fromLatin1(superior);
            EXPECT_EQ(mensagem(GravaCadastroPdas(db(), c).recusa), QString());
        }
    }
    QString caminho(const char *id)
    {
        return db().scalar(u"SELECT COD_TREE FROM PDAS_PDA WHERE ID_PDA = ?"_s,
                           {QString::fromLatin1(id)})
            .toString();
    }
};

TEST(CadastroPdas, AHandheldMovedUnderAnotherSuperiorRepathsItsSubordinatesInOneRun)
{
    Estrutura f;
    EXPECT_EQ(f.caminho("04"), u"01.03.04"_s);
    // Loads the complete record before changing one field, since the save writes the whole record
    // back, lists included.
    CadastroPdas c = *LeCadastroPdas(f.db(), u"03"_s);
    c.pda[u"COD_SUPERIOR_ESTREMP"_s] = u"02"_s;
    // codigoGravado names the stored row being edited, so code 03 is treated as an update of
    // itself and not as a duplicate.
    ASSERT_EQ(mensagem(GravaCadastroPdas(f.db(), c, {.codigoGravado = u"03"_s}).recusa), QString());
    EXPECT_EQ(f.caminho("03"), u"02.03"_s);
    // Handheld 04 was not saved here. Its path changes because the save of 03 replaces the prefix
    // 01.03 with 02.03 in the subordinates too.
    EXPECT_EQ(f.caminho("04"), u"02.03.04"_s);
    // The organogram hangs each node under its superior's key.
    const QList<NoOrganograma> nos = Organograma(f.db());
    ASSERT_EQ(nos.size(), 4);
    EXPECT_EQ(nos.last().chave(), u"04 - PALM VENDEDOR"_s);
    EXPECT_EQ(nos.last().chaveSuperior(), u"03 - PALM VENDEDOR"_s);
    // Asking for level 2 returns the candidates one level up, 01 and 02. Level 2 itself holds just
    // 03.
    EXPECT_EQ(SuperioresDoNivel(f.db(), 2).size(), 2);
    // 02 under its own subordinate 04 would never end.
    CadastroPdas topo = *LeCadastroPdas(f.db(), u"02"_s);
    // Depends on the move above: 04 now sits at 02.03.04, which makes 02 its ancestor. Before the
    // move 04 was under 01, and this change would have formed no loop.
    topo.pda[u"COD_SUPERIOR_ESTREMP"_s] = u"04"_s;
    EXPECT_EQ(mensagem(GravaCadastroPdas(f.db(), topo, {.codigoGravado = u"02"_s}).recusa),
              u"O PDA Superior não pode ser o próprio PDA nem um de seus subordinados!\n"
              u"Operação cancelada."_s);
    // The same kind of record passes in the plain Cadastro fixture. The rows in
    // AFVC_ESTRUTURA_EMPRESA are what make a structure level mandatory.
    CadastroPdas semNivel = palm(u"05"_s);
    EXPECT_EQ(mensagem(ValidaCamposPda(f.db(), semNivel)),
              u"Informe a qual Estrutura o PDA pertence! Operação cancelada."_s);
}

// Both copies of 09 propose 10; the second to save waits for the first and takes 11.
TEST(CadastroPdas, TwoWorkstationsCopyingAtOnceGetTwoCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Cadastro f;
    ASSERT_EQ(GravaCadastroPdas(f.db(), palm(u"09"_s)).recusa.has_value(), false);
    // The copy is made once, before the two runs start, so both are certain to propose 10.
    const CadastroPdas copia = CopiaCadastroPdas(f.db(), u"09"_s);
    ASSERT_EQ(copia.texto(u"ID_PDA"_s), u"10"_s);
    QString codigos[2];
    // Each run saves through its own Database and writes its own element of codigos, so the two
    // share no result slot.
    tarvo::testing::onTwoWorkstations(f.t, u"copia"_s, [&](int estacao, db::Database &db) {
        codigos[estacao] = GravaCadastroPdas(db, copia, {.codigoPropostoCopia = u"10"_s}).ID_PDA;
    });
    EXPECT_NE(codigos[0], codigos[1]);
    // "10,11" has five characters. This catches a refused save, whose empty code would still
    // differ from the other one and pass the check above.
    EXPECT_EQ(QStringList({codigos[0], codigos[1]}).join(u","_s).size(), 5);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PDAS_PDA"_s).toInt(), 3);
}

TEST(CadastroPdas, TheModuleIsOnWithAConfigurationAndTheSellerByHisFlag)
{
    Cadastro f;
    f.vendedor(1, 11, u"07"_s);
    // The link to a handheld and the permission flag are separate columns, so the flag is set here
    // by hand.
    f.db().exec(u"UPDATE VD_VENDEDOR SET HAB_PDA = 'S' WHERE COD_VEND = 11"_s);
    f.vendedor(1, 12, QString());
    const auto ligado = sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA(f.db(), 1, 11);
    EXPECT_EQ(ligado.PHAB_MOD_PDA, u"S"_s);
    EXPECT_EQ(ligado.PHAB_VEND_PDA, u"S"_s);
    EXPECT_EQ(ligado.PVEND_ID_PDA, std::optional<QString>(u"07"_s));
    EXPECT_EQ(sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA(f.db(), 1, 12).PHAB_VEND_PDA, u"N"_s);
    // Clearing this address is enough to switch the module off for company 1, though its
    // configuration row remains. Seller 11 keeps his flag, so the "N" below comes from the
    // configuration alone.
    f.db().exec(u"UPDATE PDAS_CONFIG SET URL_WEBService1 = NULL WHERE COD_EMP = 1"_s);
    EXPECT_EQ(sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA(f.db(), 1, 11).PHAB_MOD_PDA, u"N"_s);
    EXPECT_EQ(sales::SP_ERP_VALIDAPERMISSAOACESSOMODPDA(f.db(), 3, 11).PHAB_MOD_PDA, u"N"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
