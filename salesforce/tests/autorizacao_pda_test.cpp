/*
 * Turns one-row result sets into the numbered SQL scripts that configure a handheld, runs them on
 * an in-memory SQLite database and reads the stored values back. Rows go into DadosConfigVendedor
 * or DadosConfigSupervisor, a MontaScripts function makes a list of named ScriptPda, and
 * DocumentoScriptsPda wraps that list in XML. BancoDoPda then extracts and executes the value
 * elements, so quoting has to survive both SQL and XML. A query through valor is meaningful once
 * rodaDocumento has created and filled the tables. No state is shared between the tests.
 */
#include "salesforce/distribution/autorizacao_pda.h"
#include "salesforce/tests/banco_pda_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Columns and values are appended in step, so position i of the single row belongs to position i
// of columns. Names are stored in upper case; a name given twice would become two columns, since
// nothing merges them.
db::RowSet linhaUnicaPda(const QList<std::pair<QString, QVariant>> &valores)
{
    db::RowSet r;
    QVariantList linha;
    for (const auto &[coluna, valor] : valores) {
        r.columns << coluna.toUpper();
        linha << valor;
    }
    r.rows << linha;
    return r;
}

// The row mixes characters that are special to SQL or XML: an apostrophe in L'1, an ampersand in
// the address, double quotes and backslashes in the folder, plus several nulls. timeOut is a
// QVariant rather than an int, so a caller can also pass text that is no number.
db::RowSet configVendedorPda(const QVariant &tipoPesqCliente, const QVariant &timeOut = 15)
{
    return linhaUnicaPda({{u"USUARIO_PDA"_s, u"joao"_s},
                          {u"SENHA_PDA"_s, u"SEALED:não deve sair"_s},
                          {u"URL_WEBSERVICE1"_s, u"http://ws/a?x=1&y=2"_s},
                          {u"URL_WEBSERVICE2"_s, QVariant()},
                          {u"URL_WEBSERVICE3"_s, QVariant()},
                          {u"ID_AUTENTICACAO_CLI"_s, u"AB12CD34"_s},
                          {u"ALTCONDPAGTO"_s, u"S"_s},
                          {u"DIRPDA"_s, u"\\Program Files\\Loja \"Boa\""_s},
                          {u"TIME_OUT"_s, timeOut},
                          {u"COD_LSTPRC"_s, u"L'1"_s},
                          {u"VLR_LIM_NEG_VB"_s, 12.5},
                          {u"TIPO_PESQ_CLIENTE"_s, tipoPesqCliente},
                          {u"VR_MIN_BLOQUEIO"_s, QVariant()},
                          {u"COD_PAGTO_CONTRA_PARTIDA_CRED"_s, QVariant()},
                          {u"MODELO_CAPTA_PD"_s, u"3"_s},
                          {u"BD_DATASOURCE"_s, u"servidor"_s},
                          {u"BD_STRINGCONEXAO"_s, u"Password=x"_s},
                          {u"COD_VEND"_s, QVariant()},
                          {u"PERC_VERBA_PADRAO"_s, 2.5}});
}

// Text 3 becomes 1 in CAMPO_24, 4 becomes 0, and the other two inputs, empty and 1, both end at 2.
// The full chain from row to database runs once per case, with a new database each time.
TEST(ScriptsConfigVendedor, ConfigRowRunsOnTheHandheldWithEachKind)
{
    struct Caso {
        QVariant tipoPesqCliente;
        int campo24;
    };
    for (const Caso &c : {Caso{u"3"_s, 1}, Caso{u"4"_s, 0}, Caso{u""_s, 2}, Caso{u"1"_s, 2}}) {
        SCOPED_TRACE(c.tipoPesqCliente.toString().toStdString());
        DadosConfigVendedor d;
        d.config = configVendedorPda(c.tipoPesqCliente);
        // The readable password travels beside the row, whose SENHA_PDA holds a marked text
        // instead. Its apostrophe has to survive the SQL literal and come back single, in upper
        // case: segr'edo is stored as SEGR'EDO.
        d.senhaPda = u"segr'edo"_s;
        const QList<ScriptPda> s = MontaScriptsConfigVendedor(d);
        QStringList nomes;
        for (const ScriptPda &p : s)
            nomes << p.nome;
        // With neither config2 nor a catalogue set, the list ends after three scripts.
        EXPECT_EQ(nomes, (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
        BancoDoPda pda;
        pda.rodaDocumento(DocumentoScriptsPda(s));
        EXPECT_EQ(pda.valor(u"SELECT CAMPO_24 FROM CONFIG"_s).toInt(), c.campo24);
        // In SQLite, joining with || gives NULL as soon as one operand is NULL, so a match also
        // shows that none of the six columns was stored as NULL. The address returns with a plain
        // ampersand because the XML reader has already undone its escape.
        EXPECT_EQ(pda.valor(u"SELECT CAMPO_1 || '|' || CAMPO_2 || '|' || CAMPO_3 || '|' ||"
                            " CAMPO_10 || '|' || CAMPO_14 || '|' || CAMPO_12 FROM CONFIG"_s)
                      .toString(),
                  u"JOAO|SEGR'EDO|http://ws/a?x=1&y=2|\\Program Files\\Loja \"Boa\"|L'1|N"_s);
        // Fractions have to be written with a dot, as a comma would split 12.5 into two values of
        // an SQL list.
        EXPECT_EQ(pda.valor(u"SELECT CAMPO_11 || '|' || CAMPO_20 || '|' || CAMPO_26 || '|' ||"
                            " CAMPO_53 || '|' || CAMPO_60 || '|' || CAMPO_65 FROM CONFIG"_s)
                      .toString(),
                  u"15|12.5|0|0|0|2.5"_s);
        // The connection of the database stays home unless the workstation allows it.
        EXPECT_EQ(pda.valor(u"SELECT CAMPO_39 || '|' || CAMPO_40 FROM CONFIG"_s).toString(),
                  u"|"_s);
        // Checked on the serialised bytes, not on the tables, so the marked password would be
        // noticed even in a column that is never queried.
        EXPECT_FALSE(DocumentoScriptsPda(s).contains("SEALED"));
    }
}

TEST(ScriptsConfigVendedor, SecondRowAndCatalogueOnlyWhenGiven)
{
    DadosConfigVendedor d;
    d.config = configVendedorPda(u"3"_s);
    // Setting this flag lets the two connection values through; in the preceding test it is left
    // at its default and both columns come back empty.
    d.enviaConexaoBanco = true;
    // The null CAMPO_124 is to arrive as 0: the four columns joined below read S, N, 0 and 6,
    // hence SN06.
    d.config2 = linhaUnicaPda({{u"CAMPO_71"_s, u"S"_s},
                               {u"CAMPO_72"_s, u"1"_s},
                               {u"CAMPO_84"_s, u"N"_s},
                               {u"CAMPO_124"_s, QVariant()},
                               {u"CAMPO_125"_s, 6}});
    CatalogoPda cat;
    cat.datasetXml = linhaUnicaPda({{u"ID_DATASETXML"_s, 4}, {u"NOME"_s, u"Clientes & Cia"_s}});
    cat.segmentos = linhaUnicaPda({{u"ID_SEGMENTO"_s, 2},
                                   {u"NOME"_s, u"O'Hara"_s},
                                   {u"NOME_ARQUIVO_XML"_s, u"SEG.XML"_s},
                                   {u"ADIC_HORARIO_NOME_ARQUIVO"_s, u"S"_s}});
    // ID_DATASETXML is passed here as the text 4, while the dataset row carries the integer 4. The
    // lookup with the number 4 further down has to find the row all the same.
    cat.segmentosDistrib =
        linhaUnicaPda({{u"ID_SEGDISTR"_s, 9}, {u"ID_SEGMENTO"_s, 2}, {u"ID_DATASETXML"_s, u"4"_s}});
    d.catalogo = cat;
    const QList<ScriptPda> s = MontaScriptsConfigVendedor(d);
    // Stops the test before the indexes 3 and 5 could run past the end of a shorter list.
    ASSERT_GE(s.size(), 6);
    EXPECT_EQ(s[3].nome, u"0004"_s);
    EXPECT_EQ(s[5].nome, u"0006"_s);
    // Order matters beyond the names: the document runs from first to last on an empty database,
    // so a table has to be created before the script that inserts into it.
    EXPECT_EQ(s.back().nome, u"0015"_s);
    EXPECT_TRUE(s.back().valor.startsWith(u"INSERT INTO SEGMENTOSDISTRIB"_s));

    BancoDoPda pda;
    pda.rodaDocumento(DocumentoScriptsPda(s));
    EXPECT_EQ(pda.valor(u"SELECT CAMPO_39 || '|' || CAMPO_40 FROM CONFIG"_s).toString(),
              u"servidor|Password=x"_s);
    EXPECT_EQ(pda.valor(u"SELECT CAMPO_71 || CAMPO_84 || CAMPO_124 || CAMPO_125 FROM CONFIG2"_s)
                  .toString(),
              u"SN06"_s);
    EXPECT_EQ(pda.valor(u"SELECT NOME FROM DATASETXML WHERE ID_DATASETXML = 4"_s).toString(),
              u"Clientes & Cia"_s);
    EXPECT_EQ(pda.valor(u"SELECT NOME FROM SEGMENTOS WHERE ID_SEGMENTO = 2"_s).toString(),
              u"O'Hara"_s);
    EXPECT_EQ(
        pda.valor(u"SELECT ID_SEGDISTR FROM SEGMENTOSDISTRIB WHERE ID_DATASETXML = 4"_s).toInt(),
        9);

    // The supervisor's document names the distribution rows 0020.
    EXPECT_EQ(ScriptsCatalogoPda(cat, true).back().nome, u"0020"_s);
}

TEST(ScriptsConfigVendedor, ValueThatIsNoNumberFailsTheDocument)
{
    DadosConfigVendedor d;
    // The text opens with valid digits, 30, and then closes the statement. It must be refused as a
    // whole: taking just the leading digits would hide the bad value, and passing it on would run
    // the rest as SQL. The exception comes while the scripts are being built, so the caller gets
    // no partial list.
    d.config = configVendedorPda(u"3"_s, u"30); DROP TABLE CONFIG; --"_s);
    EXPECT_THROW((void)MontaScriptsConfigVendedor(d), ErroLiteralScript);

    CatalogoPda cat;
    cat.datasetXml =
        linhaUnicaPda({{u"ID_DATASETXML"_s, u"1) ; DELETE FROM X; --"_s}, {u"NOME"_s, u"x"_s}});
    // A try block replaces EXPECT_THROW because the message is examined too: it has to name the
    // offending column. ADD_FAILURE is reached only when nothing was thrown.
    try {
        (void)ScriptsCatalogoPda(cat, false);
        ADD_FAILURE() << "accepted";
    } catch (const ErroLiteralScript &e) {
        EXPECT_TRUE(e.message().contains(u"ID_DATASETXML"_s)) << e.what();
    }
}

TEST(ScriptsConfigSupervisor, EveryTableRunsOnTheHandheldInItsNumbering)
{
    DadosConfigSupervisor d;
    // The date in C19 is stored as 2024-03-05, the null C20 as 1999-01-01, and VLRCMP, absent from
    // this row altogether, as 0.
    d.config = linhaUnicaPda({{u"SUP"_s, u"carla"_s},
                              {u"LG"_s, u"carla"_s},
                              {u"PW"_s, u"SEALED:fica"_s},
                              {u"ID"_s, u"7"_s},
                              {u"TKTMED"_s, 3},
                              {u"C15"_s, 10.25},
                              {u"C19"_s, QDate(2024, 3, 5)},
                              {u"C20"_s, QVariant()}});
    d.senha = u"pw'1"_s;
    d.catalogo.datasetXml = linhaUnicaPda({{u"ID_DATASETXML"_s, 2}, {u"NOME"_s, u"Metas"_s}});
    d.catalogo.segmentos = linhaUnicaPda({{u"ID_SEGMENTO"_s, 1},
                                          {u"NOME"_s, u"GERENCIA"_s},
                                          {u"NOME_ARQUIVO_XML"_s, u"G.XML"_s},
                                          {u"ADIC_HORARIO_NOME_ARQUIVO"_s, u"N"_s}});
    d.catalogo.segmentosDistrib =
        linhaUnicaPda({{u"ID_SEGDISTR"_s, 1}, {u"ID_SEGMENTO"_s, 1}, {u"ID_DATASETXML"_s, 2}});
    // A reference, so the assignments below fill d itself; a copy would leave d.planilhas empty
    // when the scripts are built.
    PlanilhasSupervisor &p = d.planilhas;
    p.datasetXmlCampos = linhaUnicaPda({{u"ID_DATASETXML"_s, 2},
                                        {u"ID_DATASETXML_CAMPOS"_s, 5},
                                        {u"NOME"_s, u"VLR"_s},
                                        {u"TIPO"_s, u"N"_s},
                                        {u"FIELD_NAME"_s, u"VLR_META"_s},
                                        {u"NOME_EXIBICAO"_s, u"Meta & Real"_s}});
    // ID_DETALHE 99 and COD_DETALHE 98 do not reach the handheld: both are expected as 0, which
    // gives the 00 after the display name in the check below.
    p.planilhas = linhaUnicaPda({{u"COD_PLAN"_s, 1},
                                 {u"COD_ABA"_s, 1},
                                 {u"COD_EXIB"_s, 2},
                                 {u"NOME_EXIB"_s, u"Vendas d'hoje"_s},
                                 {u"HAB_GRAF"_s, u"S"_s},
                                 {u"FILIAL_SELEC"_s, 0},
                                 {u"COD_GRAF"_s, 1},
                                 {u"TOP_GRAF"_s, 10},
                                 {u"VISIVEL"_s, u"S"_s},
                                 {u"ID_DETALHE"_s, 99},
                                 {u"COD_DETALHE"_s, 98}});
    p.planDataset = linhaUnicaPda({{u"COD_PLAN"_s, 1}, {u"ID_DATASETXML"_s, 2}});
    p.planDatasetCampos = linhaUnicaPda({{u"COD_PLAN"_s, 1},
                                         {u"ID_DATASETXML"_s, 2},
                                         {u"ID_DATASETXML_CAMPOS"_s, 5},
                                         {u"HAB_SELEC"_s, u"S"_s},
                                         {u"CAMPO_FIXO"_s, 0},
                                         {u"VISIVEL"_s, u"S"_s},
                                         {u"SEQ"_s, 1}});
    p.periodos = linhaUnicaPda({{u"COD_PLAN"_s, 1},
                                {u"COD_PERIODO"_s, u"M1"_s},
                                {u"DESCRICAO"_s, u"Mês"_s},
                                {u"NOME_EXIB"_s, u"Mês"_s},
                                {u"HAB_SELEC"_s, u"S"_s},
                                {u"SEQ"_s, 1},
                                {u"VISIVEL"_s, u"S"_s},
                                {u"CAMPO_FIXO"_s, 0}});
    p.linhas = linhaUnicaPda({{u"COD_PLAN"_s, 1},
                              {u"COD_LINHA"_s, u"L1"_s},
                              {u"DESCRICAO"_s, u"Linha"_s},
                              {u"NOME_EXIB"_s, u"Linha"_s},
                              {u"HAB_SELEC"_s, u"N"_s},
                              {u"COD_EXIB"_s, 1},
                              {u"VISIVEL"_s, u"S"_s},
                              {u"CAMPO_FIXO"_s, 0}});
    const QList<ScriptPda> s = MontaScriptsConfigSupervisor(d);
    QStringList nomes;
    // Neighbouring scripts with equal names are folded into one entry. Only adjacent repeats
    // collapse: a name that came back later would stay in the list and fail the comparison, which
    // makes this a check of order as well.
    for (const ScriptPda &e : s) {
        if (nomes.isEmpty() || nomes.back() != e.nome)
            nomes << e.nome;
    }
    QStringList esperados{u"0001"_s, u"0002"_s, u"0003"_s};
    // Numbers 0004 to 0006 are skipped. The loop adds 55 names, 7 being padded to 0007, which
    // makes 58 with the first three.
    for (int n = 7; n <= 61; ++n)
        esperados << u"%1"_s.arg(n, 4, 10, QChar(u'0'));
    EXPECT_EQ(nomes, esperados);

    BancoDoPda pda;
    pda.rodaDocumento(DocumentoScriptsPda(s));
    EXPECT_EQ(pda.valor(u"SELECT SUP || '|' || PW || '|' || TKTMED || '|' || VLRCMP || '|' ||"
                        " C15 || '|' || C19 || '|' || C20 FROM SUPD_CONFIG"_s)
                  .toString(),
              u"CARLA|PW'1|3|0|10.25|2024-03-05|1999-01-01"_s);
    EXPECT_EQ(pda.valor(u"SELECT NOME_EXIB || ID_DETALHE || COD_DETALHE FROM SUPD_PLANILHAS"_s)
                  .toString(),
              u"Vendas d'hoje00"_s);
    EXPECT_EQ(pda.valor(u"SELECT NOME_EXIBICAO FROM DATASETXML_CAMPOS"_s).toString(),
              u"Meta & Real"_s);
    // Table names cannot be bound as parameters, hence the concatenation. If a table were missing,
    // valor would return an empty QVariant, which toInt reads as 0, and the comparison with 1
    // would fail.
    for (const char *tabela :
         {"SUPD_PLAN_DATASET", "SUPD_PLAN_DATASET_CAMPOS", "SUPD_PERIODOS", "SUPD_LINHAS"}) {
        EXPECT_EQ(pda.valor(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt(), 1)
            << tabela;
    }
}

TEST(ScriptsConfigVendedor, FileNames)
{
    // Blanks around the key are trimmed. The supervisor's name has 9999 between key and number,
    // giving XMLCONFIG_AB12CD3499997.xml, whereas the other function puts 15 straight after the
    // key.
    EXPECT_EQ(NomeArquivoConfigSupervisor(u" AB12CD34 "_s, u"7"_s),
              u"XMLCONFIG_"_s + u"AB12CD34"_s + u"9999"_s + u"7"_s + u".xml"_s);
    EXPECT_EQ(NomeArquivoConfigVendedor(u"AB12CD34"_s, u"15"_s), u"XMLCONFIG_AB12CD3415.xml"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
