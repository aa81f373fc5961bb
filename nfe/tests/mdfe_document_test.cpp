#include "nfe/mdfe_document.h"
#include "framework/core/errors.h"
#include "framework/testing/golden_file.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/mdfe_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

// A source row with what the document needs, over which each case changes a few columns.
db::RowSet fonte(const QVariantMap &mudancas = {})
{
    QVariantMap v{{u"COD_EMP"_s, 1},
                  {u"MDFE_DIV"_s, 1},
                  {u"ROMID"_s, 7},
                  {u"MDFE_NUM"_s, 15},
                  {u"MDFE_SERIE"_s, u"1"_s},
                  {u"MDFE_CHAVEACESSO"_s, u"35240512345678000195580010000000151000000017"_s},
                  {u"MDFE_CODNUMERICO"_s, u"00000001"_s},
                  {u"MDFE_DV"_s, 7},
                  {u"MDFE_TIPOEMISSAO"_s, 1},
                  {u"DATAHORA_ENV_MDFE"_s, QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9),
                                                  QTimeZone(-3 * 3600))},
                  {u"COD_EST_IBGE_IDE"_s, 35},
                  {u"UF_INI"_s, u"SP"_s},
                  {u"COD_MUN_CARREGAMENTO"_s, 3550308},
                  {u"MUN_CARREGAMENTO"_s, u"São Paulo"_s},
                  {u"CNPJ_EMIT"_s, u"12345678000195"_s},
                  {u"IE_EMIT"_s, u"111222333444"_s},
                  {u"RAZAO_SOCIAL_EMIT"_s, u"Distribuidora Teste Ltda"_s},
                  {u"NOME_EMIT"_s, u"Distribuidora Teste"_s},
                  {u"ENDERECO_EMIT"_s, u"Rua das Flores"_s},
                  {u"NUMERO_EMIT"_s, u"100"_s},
                  {u"BAIRRO_EMIT"_s, u"Centro"_s},
                  {u"COD_IBGE_EMIT"_s, 3550308},
                  {u"CIDADE_EMIT"_s, u"São Paulo"_s},
                  {u"CEP_EMIT"_s, u"01001000"_s},
                  {u"UF_EMIT"_s, u"SP"_s},
                  {u"TELEFONE_EMIT"_s, u"1133334444"_s},
                  {u"TIPO_EMITENTE"_s, 2},
                  {u"TIPO_TRANSP"_s, 1},
                  {u"COD_VEI"_s, 1},
                  {u"PLACA"_s, u"ABC1D23"_s},
                  {u"TARA"_s, 9000},
                  {u"TIPO_RODADO"_s, u"03"_s},
                  {u"TIPO_CARROCERIA"_s, u"02"_s},
                  {u"UF_LICENCIAMENTO"_s, u"SP"_s},
                  {u"VEICULO_TERCEIROS"_s, u"N"_s},
                  {u"NOME_CONDUTOR"_s, u"JOSE DA SILVA"_s},
                  {u"CPF_CONDUTOR"_s, u"52998224725"_s},
                  {u"QTD_NFE"_s, 1},
                  {u"VALOR_TOT_CARGA"_s, 100.0},
                  {u"UNID_MEDIDA"_s, u"01"_s},
                  {u"PESO_BRUTO"_s, 10.5},
                  {u"PRODPRED_TIPOCARGA"_s, u"05"_s},
                  {u"PRODPRED_DESCPROD"_s, u"BISCOITOS"_s},
                  {u"CNPJ_RESP_TEC"_s, u"12345678000195"_s},
                  {u"CONTATO_RESP_TEC"_s, u"Suporte"_s},
                  {u"EMAIL_RESP_TEC"_s, u"suporte@tarvo.com.br"_s},
                  {u"FONE_RESP_TEC"_s, u"1133334444"_s}};
    // Columns the routine returns that these cases leave empty.
    for (const char *c :
         {"APOLICE_SEG", "AVERBACAO_SEG", "CAPAC_KG", "CAPAC_M3", "CIOT", "CNPJCPF_CIOT",
          "CNPJ_FORN_VALEPEDAGIO", "CNPJ_PAGADOR_VALEPEDAGIO", "CNPJ_SEG", "COMPL_EMIT",
          "DOC_RESP_SEG", "EMAIL_EMIT", "INF_ADICIONAIS", "INF_COMPLEMENTARES", "NOME_SEG",
          "NUM_COMPRA_VALEPEDAGIO", "PRODPRED_CODEAN", "PRODPRED_NCM", "RENAVAM", "RESP_SEG",
          "RNTRC", "UTILIZA_VALEPEDAGIO", "VEICULO_CATEGORIA_COMBINACAO", "VR_VALE_PED"})
        v.insert(QString::fromLatin1(c), QVariant());
    for (auto it = mudancas.cbegin(); it != mudancas.cend(); ++it)
        v.insert(it.key(), it.value());
    db::RowSet rows;
    rows.rows.append(QVariantList());
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        rows.columns << it.key().toUpper();
        rows.rows[0] << it.value();
    }
    return rows;
}

db::RowSet proprietario(const QString &doc, const QString &nome = u"JOAO"_s)
{
    return {{u"DOC_PROPRIETARIO"_s, u"RNTRC_PROPRIETARIO"_s, u"NOME_PROPRIETARIO"_s, u"IE_PROPRIETARIO"_s,
             u"UF_PROPRIETARIO"_s, u"TIPO_PROPRIETARIO"_s},
            {{doc, u"12345678"_s, nome, u"ISENTO"_s, u"SP"_s, 0}}};
}

QString documento(const db::RowSet &rows, const db::RowSet &dono = {},
                  const db::RowSet &docs = {})
{
    DadosDocumentoMDFe d{LinhaMDFe(rows, 0)};
    d.ufFim = QStringLiteral("RJ");
    d.proprietario = dono;
    d.documentos = docs;
    d.qrCode = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=1&tpAmb=2");
    return QString::fromUtf8(MontaDocumentoMDFe(d));
}

} // namespace

TEST(MdfeDocumento, CabecalhoUtf8SemQuebrasComQrEmCdata)
{
    const QByteArray bytes = MontaDocumentoMDFe({LinhaMDFe(fonte(), 0)});
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe xmlns=\""
                                 "http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe3524"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString t = documento(fonte());
    EXPECT_TRUE(t.contains(u"<verProc>Próprio</verProc>"_s));
    EXPECT_TRUE(t.contains(u"<dhEmi>2024-05-31T14:05:09-03:00</dhEmi>"_s));
    EXPECT_TRUE(t.contains(u"<qrCodMDFe><![CDATA[https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?"
                           "chMDFe=1&tpAmb=2]]></qrCodMDFe></infMDFeSupl></MDFe>"_s));
    EXPECT_TRUE(t.contains(u"<infANTT/><veicTracao>"_s));
    EXPECT_TRUE(t.contains(u"<xBairro>Centro</xBairro>"_s));
    EXPECT_TRUE(t.contains(u"<fone>1133334444</fone></enderEmit>"_s)) << "no e-mail element";
}

// A column the source row lacks stops the document naming it, never reads as empty.
TEST(MdfeDocumento, ColunaQueAFonteNaoTemDizQual)
{
    const db::RowSet rows = fonte();
    try {
        LinhaMDFe(rows, 0).valor("COD_INEXISTENTE");
        ADD_FAILURE() << "read an unknown column";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Campo 'COD_INEXISTENTE' não encontrado."_s);
    }
    db::RowSet semPlaca = fonte();
    const qsizetype placa = semPlaca.columnIndex(u"PLACA"_s);
    semPlaca.columns.removeAt(placa);
    semPlaca.rows[0].removeAt(placa);
    try {
        MontaDocumentoMDFe({LinhaMDFe(semPlaca, 0)});
        ADD_FAILURE() << "wrote a document without the plate's column";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Campo 'PLACA' não encontrado."_s);
    }
}

// The whole document of a third-party vehicle with two unloading towns, toll voucher, insurer
// and driver, from fixed rows (sending time, key and QR text fixed), byte for byte.
TEST(MdfeDocumento, DocumentoInteiroComoOArquivoEsperado)
{
    const db::RowSet rows =
        fonte({{u"VEICULO_TERCEIROS"_s, u"S"_s},
               {u"RNTRC"_s, u"12345678"_s},
               {u"CIOT"_s, u"123456789012"_s},
               {u"CNPJCPF_CIOT"_s, u"11222333000181"_s},
               {u"UTILIZA_VALEPEDAGIO"_s, u"S"_s},
               {u"VR_VALE_PED"_s, 250.4},
               {u"CNPJ_FORN_VALEPEDAGIO"_s, u"11222333000181"_s},
               {u"CNPJ_PAGADOR_VALEPEDAGIO"_s, u"12345678000195"_s},
               {u"NUM_COMPRA_VALEPEDAGIO"_s, u"998877"_s},
               {u"VEICULO_CATEGORIA_COMBINACAO"_s, u"02"_s},
               {u"QTD_NFE"_s, 3},
               {u"RENAVAM"_s, u"00123456789"_s},
               {u"CAPAC_KG"_s, 12000},
               {u"CAPAC_M3"_s, 45},
               {u"RESP_SEG"_s, 1},
               {u"NOME_SEG"_s, u"Seguradora Teste S.A."_s},
               {u"CNPJ_SEG"_s, u"33444555000166"_s},
               {u"APOLICE_SEG"_s, u"AP-2024-01"_s},
               {u"AVERBACAO_SEG"_s, u"AV-77"_s},
               {u"PRODPRED_NCM"_s, u"19053100"_s},
               {u"PRODPRED_CODEAN"_s, u"7891234567895"_s},
               {u"INF_COMPLEMENTARES"_s, u"Entrega pela manhã & sem reentrega"_s}});
    const db::RowSet docs{{u"COD_MUN_DESCARGA"_s, u"MUN_DESCARGA"_s, u"NFE_CHAVEACESSO"_s,
                           u"NFE_CODBARRA_CONT"_s},
                          {{3304557, u"Rio de Janeiro"_s,
                            u"35240512345678000195550010000001231000001234"_s, u""_s},
                           {3304557, u"Rio de Janeiro"_s,
                            u"35240512345678000195550010000001241000001240"_s, u""_s},
                           {3303302, u"Niterói"_s,
                            u"35240512345678000195550010000001251000001255"_s, u""_s}}};
    DadosDocumentoMDFe d{LinhaMDFe(rows, 0)};
    d.ufFim = QStringLiteral("RJ");
    d.percurso = {QStringLiteral("MG")};
    d.proprietario = proprietario(u"52998224725"_s, u"João Transportes"_s);
    d.documentos = docs;
    d.qrCode = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe="
                              "35240512345678000195580010000000151000000017&tpAmb=2");
    tarvo::testing::expectBytesMatchGolden(MontaDocumentoMDFe(d),
                                           QStringLiteral(TARVO_TEST_DATA "/mdfe_documento.xml"));
}

TEST(MdfeDocumento, TipoTransportadorPeloProprietario)
{
    const struct {
        const char *nome;
        QString doc; // "" own vehicle
        const char *esperado;
    } casos[] = {
        {"CPF de terceiro", QStringLiteral("52998224725"), "<tpTransp>2</tpTransp>"},
        {"empresa terceira", QStringLiteral("11222333000181"), "<tpTransp>1</tpTransp>"},
        {"o próprio emitente", QStringLiteral("12345678000195"), nullptr},
        {"veículo próprio", QString(), nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString t = documento(
            fonte({{u"VEICULO_TERCEIROS"_s, c.doc.isEmpty() ? u"N"_s : u"S"_s}}),
            c.doc.isEmpty() ? db::RowSet{} : proprietario(c.doc));
        if (c.esperado)
            EXPECT_TRUE(t.contains(QLatin1String(c.esperado))) << t.toStdString();
        else
            EXPECT_FALSE(t.contains(u"tpTransp"_s));
    }
}

TEST(MdfeDocumento, NumerosComPontoEDecimaisFixos)
{
    const QString t = documento(fonte({{u"VALOR_TOT_CARGA"_s, 1234567.891},
                                       {u"PESO_BRUTO"_s, 1500},
                                       {u"UTILIZA_VALEPEDAGIO"_s, u"S"_s},
                                       {u"VR_VALE_PED"_s, 1234.5},
                                       {u"CNPJ_PAGADOR_VALEPEDAGIO"_s, u"11222333000181"_s}}));
    EXPECT_TRUE(t.contains(u"<vCarga>1234567.89</vCarga>"_s));
    EXPECT_TRUE(t.contains(u"<qCarga>1500.0000</qCarga>"_s));
    EXPECT_TRUE(t.contains(u"<vValePed>1234.50</vValePed></disp>"_s));
    EXPECT_TRUE(t.contains(u"<CNPJPg>11222333000181</CNPJPg>"_s));

    const QString zero = documento(fonte({{u"UTILIZA_VALEPEDAGIO"_s, u"S"_s}, {u"VR_VALE_PED"_s, 0}}));
    EXPECT_TRUE(zero.contains(u"<nCompra></nCompra></disp>"_s)) << "no vValePed when 0";
}

TEST(MdfeDocumento, MunicipiosConsecutivosFormamGrupos)
{
    const db::RowSet docs{{u"COD_MUN_DESCARGA"_s, u"MUN_DESCARGA"_s, u"NFE_CHAVEACESSO"_s,
                           u"NFE_CODBARRA_CONT"_s},
                          {{3304557, u"Rio de Janeiro"_s, u"K1"_s, u""_s},
                           {3304557, u"Rio de Janeiro"_s, u"K2"_s, u""_s},
                           {3106200, u"Belo Horizonte"_s, u"K3"_s, u"CB3"_s},
                           {3304557, u"Rio de Janeiro"_s, u"K4"_s, u""_s}}};
    const QString t = documento(fonte(), {}, docs);
    EXPECT_EQ(t.count(u"<infMunDescarga>"_s), 3);
    EXPECT_TRUE(t.contains(u"<infDoc><infMunDescarga><cMunDescarga>3304557</cMunDescarga>"
                           "<xMunDescarga>Rio de Janeiro</xMunDescarga><infNFe><chNFe>K1</chNFe>"
                           "</infNFe><infNFe><chNFe>K2</chNFe></infNFe></infMunDescarga>"_s));
    EXPECT_TRUE(t.contains(u"<infNFe><chNFe>K3</chNFe><SegCodBarra>CB3</SegCodBarra></infNFe>"_s));

    const QString cte = documento(fonte({{u"TIPO_EMITENTE"_s, 1}, {u"RESP_SEG"_s, 1}}), {}, docs);
    EXPECT_TRUE(cte.contains(u"<infCTe><chCTe>K1</chCTe></infCTe>"_s));
    EXPECT_TRUE(cte.contains(u"<seg><infResp><respSeg>1</respSeg></infResp>"_s));
    EXPECT_TRUE(cte.contains(u"<qCTe>1</qCTe>"_s));
}

TEST(MdfeDocumento, TextosEscapadosEVaziosPadrao)
{
    const QString t = documento(fonte({{u"VEICULO_TERCEIROS"_s, u"S"_s}, {u"BAIRRO_EMIT"_s, u""_s}}),
                                proprietario(u"52998224725"_s, u"Silva & Filhos <Transportes>"_s));
    EXPECT_TRUE(t.contains(u"<xNome>Silva &amp; Filhos &lt;Transportes&gt;</xNome>"_s));
    EXPECT_TRUE(t.contains(u"<xBairro>NAO INFORMADO</xBairro>"_s));
    EXPECT_TRUE(t.contains(u"<prop><CPF>52998224725</CPF>"_s));
}

TEST(MdfeDocumento, HoraDoServidorNoFusoDoEstado)
{
    const QDateTime servidor(QDate(2024, 5, 31), QTime(10, 0), QTimeZone(-3 * 3600));
    EXPECT_EQ(DataHoraFusoNFe(servidor, u"SP"_s), u"2024-05-31T10:00:00-03:00"_s);
    EXPECT_EQ(DataHoraFusoNFe(servidor, u"MS"_s), u"2024-05-31T09:00:00-04:00"_s);
    EXPECT_EQ(DataHoraFusoNFe(servidor, u"AC"_s), u"2024-05-31T08:00:00-05:00"_s);
}

// The sending time as the database keeps it (no zone) is the issuer's clock on any machine.
TEST(MdfeDocumento, EmissaoComAHoraDoEmitenteEmQualquerFusoDaMaquina)
{
    const QDateTime envio(QDate(2024, 5, 31), QTime(14, 5, 9));
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        for (const auto &[uf, dhEmi] :
             {std::pair{u"SP"_s, u"<dhEmi>2024-05-31T14:05:09-03:00</dhEmi>"_s},
              std::pair{u"AM"_s, u"<dhEmi>2024-05-31T14:05:09-04:00</dhEmi>"_s}}) {
            const QString t =
                documento(fonte({{u"DATAHORA_ENV_MDFE"_s, envio}, {u"UF_EMIT"_s, uf}}));
            EXPECT_TRUE(t.contains(dhEmi)) << uf.toStdString();
        }
    }
}

// --- Keys and files through the generation run.

TEST(MdfeGeracao, ChaveDeContingenciaMantidaNormalRenovada)
{
    MdfeFixture x;
    const int normal = x.addCarga(15);
    const int contingencia = x.addCarga(16);
    x.gera();
    const QString chaveNormal = x.chave(normal);
    ASSERT_EQ(chaveNormal.size(), 44);
    EXPECT_EQ(chaveNormal.mid(20, 2), u"58"_s);
    EXPECT_EQ(x.coluna(normal, "MDFE_SITUACAO").toInt(), 3);
    EXPECT_FALSE(x.documento(normal).isEmpty());

    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_TIPOEMISSAO = 2 WHERE ROMID = ?"_s, {contingencia});
    const QString chaveContingencia = x.chave(contingencia);
    const QString codigo = x.coluna(contingencia, "MDFE_CODNUMERICO").toString();
    x.gera();
    EXPECT_NE(x.chave(normal), chaveNormal) << "type 1 takes a new key on every run";
    EXPECT_EQ(x.chave(contingencia), chaveContingencia);
    EXPECT_EQ(x.coluna(contingencia, "MDFE_CODNUMERICO").toString(), codigo);
}

TEST(MdfeGeracao, SoPendentesGeradosERejeitadosSaoRegerados)
{
    MdfeFixture x;
    const int enviada = x.addCarga(15);
    const int rejeitada = x.addCarga(16);
    x.gera();
    const QString chave = x.chave(enviada);
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 5 WHERE ROMID = ?"_s, {enviada});
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 10 WHERE ROMID = ?"_s, {rejeitada});
    const QString chaveRejeitada = x.chave(rejeitada);
    x.gera();
    EXPECT_EQ(x.chave(enviada), chave) << "an MDF-e in process keeps its key";
    EXPECT_EQ(x.coluna(enviada, "MDFE_SITUACAO").toInt(), 5);
    EXPECT_NE(x.chave(rejeitada), chaveRejeitada);
    EXPECT_EQ(x.coluna(rejeitada, "MDFE_SITUACAO").toInt(), 3);
}

TEST(MdfeGeracao, ContingenciaGravaJustificativaEHora)
{
    MdfeFixture x;
    const int carga = x.addCarga(15, {100, 250.55});
    x.valores.TipoEmissaoMDFe = 2;
    x.valores.JustificativaContingenciaMDFe = u"Falha na conexão"_s;
    x.valores.DataHoraContingenciaMDFe = QDateTime(QDate(2024, 5, 31), QTime(13, 0));
    x.gera();
    EXPECT_EQ(x.coluna(carga, "MDFE_TIPOEMISSAO").toInt(), 2);
    EXPECT_EQ(x.chave(carga).mid(34, 1), u"2"_s);
    EXPECT_EQ(x.coluna(carga, "MDFE_JUSTIF_CONTINGENCIA").toString(), u"Falha na conexão"_s);
    EXPECT_EQ(x.coluna(carga, "MDFE_DH_CONTINGENCIA").toDateTime().time(), QTime(13, 0));
    const QString t = QString::fromUtf8(x.documento(carga));
    EXPECT_TRUE(t.contains(u"<qNFe>2</qNFe><vCarga>350.55</vCarga><cUnid>01</cUnid>"
                           "<qCarga>21.0000</qCarga>"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"<tpEmis>2</tpEmis>"_s));
    EXPECT_EQ(x.coluna(carga, "MDFE_QRCODE").toString().left(46),
              u"https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?"_s);
}

TEST(MdfeGeracao, ChaveRecusadaNaoGeraArquivo)
{
    MdfeFixture x;
    const int carga = x.addCarga(15);
    x.componente.roteiro().resultadoChave = 5602;
    x.componente.roteiro().mensagemChave = u"CNPJ inválido"_s;
    x.gera();
    EXPECT_TRUE(x.chave(carga).isEmpty());
    EXPECT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), 2);
    x.dm.cdsResultados.First();
    EXPECT_EQ(x.dm.cdsResultados.FieldByName(u"MENSAGEM"_s).AsString(),
              u"Falha ao gerar chave de acesso: CNPJ inválido"_s);
    EXPECT_TRUE(QDir(x.pastaMdfe()).entryList(QDir::Files).isEmpty());
}
