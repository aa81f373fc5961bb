#include "salesforce/distribution/autorizacao_pda.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// "CAMPO_a TIPO, …, CAMPO_b TIPO".
void acrescentaColunasConfig(QStringList &colunas, int de, int ate, const QString &tipo)
{
    for (int n = de; n <= ate; ++n)
        colunas << u"CAMPO_%1 %2"_s.arg(n).arg(tipo);
}

QString criaConfig()
{
    QStringList c;
    acrescentaColunasConfig(c, 1, 2, u"VARCHAR(20)"_s);
    acrescentaColunasConfig(c, 3, 5, u"VARCHAR(180)"_s);
    acrescentaColunasConfig(c, 6, 6, u"VARCHAR( 8 )"_s);
    acrescentaColunasConfig(c, 7, 9, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 10, 10, u"VARCHAR( 150 )"_s);
    acrescentaColunasConfig(c, 11, 11, u"INT"_s);
    acrescentaColunasConfig(c, 12, 13, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 14, 14, u"VARCHAR( 5 )"_s);
    acrescentaColunasConfig(c, 15, 19, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 20, 20, u"NUMERIC(9,3)"_s);
    acrescentaColunasConfig(c, 21, 23, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 24, 24, u"INT"_s);
    acrescentaColunasConfig(c, 25, 25, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 26, 26, u"NUMERIC(9,3)"_s);
    acrescentaColunasConfig(c, 27, 37, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 38, 43, u"VARCHAR( 100 )"_s);
    acrescentaColunasConfig(c, 44, 52, u"DATETIME"_s);
    acrescentaColunasConfig(c, 53, 62, u"INT"_s);
    acrescentaColunasConfig(c, 63, 70, u"NUMERIC(9,3)"_s);
    return u"CREATE TABLE CONFIG (%1)"_s.arg(c.join(u", "_s));
}

QString criaConfig2()
{
    QStringList c;
    acrescentaColunasConfig(c, 71, 112, u"VARCHAR( 1 )"_s);
    acrescentaColunasConfig(c, 113, 123, u"VARCHAR( 100 )"_s);
    acrescentaColunasConfig(c, 124, 143, u"INT"_s);
    acrescentaColunasConfig(c, 144, 151, u"NUMERIC(9,3)"_s);
    acrescentaColunasConfig(c, 152, 155, u"BLOB"_s);
    return u"CREATE TABLE CONFIG2 (%1)"_s.arg(c.join(u", "_s));
}

struct CampoConfig {
    int campo;
    const char16_t *coluna; // nullptr: the constant "N"
    TipoLiteral tipo;
};

// CONFIG's INSERT, in its order.
constexpr CampoConfig kCamposConfig[] = {
    {1, u"USUARIO_PDA", TipoLiteral::TextoMaiusculo},
    {2, u"SENHA_PDA", TipoLiteral::TextoMaiusculo},
    {3, u"URL_WEBSERVICE1", TipoLiteral::Texto},
    {4, u"URL_WEBSERVICE2", TipoLiteral::Texto},
    {5, u"URL_WEBSERVICE3", TipoLiteral::Texto},
    {6, u"ID_AUTENTICACAO_CLI", TipoLiteral::Texto},
    {7, u"ALTCONDPAGTO", TipoLiteral::Texto},
    {8, u"ALTVLRVENDA", TipoLiteral::Texto},
    {9, u"HABLISTAPRECOPROD", TipoLiteral::Texto},
    {10, u"DIRPDA", TipoLiteral::Texto},
    {11, u"TIME_OUT", TipoLiteral::Numero},
    {12, nullptr, TipoLiteral::Texto},
    {13, u"HAB_VER_CRED_CLI", TipoLiteral::Texto},
    {14, u"COD_LSTPRC", TipoLiteral::Texto},
    {15, u"HAB_VLR_PADRAO_PROD", TipoLiteral::Texto},
    {16, u"ALT_LSTPRC", TipoLiteral::Texto},
    {17, u"HAB_VERBACOMERCIAL", TipoLiteral::Texto},
    {18, u"VERBA_BONIFIC", TipoLiteral::Texto},
    {19, u"SINC_AUTO", TipoLiteral::Texto},
    {20, u"VLR_LIM_NEG_VB", TipoLiteral::Numero},
    {21, u"HABTRCDEV", TipoLiteral::Texto},
    {22, u"HAB_EXIBICAO_VBCOMERCIAL", TipoLiteral::Texto},
    {23, u"HABVLRCOMPRA", TipoLiteral::Texto},
    {24, u"TIPO_PESQ_CLIENTE", TipoLiteral::Numero},
    {25, u"HAB_BLOQ_VR_MIN", TipoLiteral::Texto},
    {26, u"VR_MIN_BLOQUEIO", TipoLiteral::Numero},
    {27, u"HAB_BLOQ_PRECOMAXIMO", TipoLiteral::Texto},
    {28, u"TIPO_PESQ_PRODUTO", TipoLiteral::Texto},
    {29, u"HAB_CX_VDR", TipoLiteral::Texto},
    {53, u"COD_PAGTO_CONTRA_PARTIDA_CRED", TipoLiteral::Numero},
    {54, u"COD_PAGTO_BONIFIC", TipoLiteral::Numero},
    {30, u"HAB_SELECAO_FILIAL_ATEND", TipoLiteral::Texto},
    {31, u"HAB_PROD_EXCLUSIVO", TipoLiteral::Texto},
    {32, u"MODELO_CAPTA_PD", TipoLiteral::Texto},
    {33, u"HAB_SINC_AUTO_PD_FECHTO", TipoLiteral::Texto},
    {63, u"PERC_MAX_VLRVENDA", TipoLiteral::Numero},
    {34, u"INTEGRACAO_DUAL", TipoLiteral::Texto},
    {35, u"VERIF_PROD_DUPL_PDA", TipoLiteral::Texto},
    {36, u"CONSIDERA_VERBA_COMERCIAL_AFV", TipoLiteral::Texto},
    {37, u"BLOQ_UNID_PROD", TipoLiteral::Texto},
    {38, u"COD_LSTPRC_REFERENCIA", TipoLiteral::Texto},
    {55, u"HAB_METAS_VENDEDOR", TipoLiteral::Texto},
    {39, u"BD_DATASOURCE", TipoLiteral::Texto},
    {40, u"BD_STRINGCONEXAO", TipoLiteral::Texto},
    {56, u"HABILITA_RELATORIOS", TipoLiteral::Texto},
    {57, u"HAB_ALT_PERC_COMISSAO_ITEMVDA", TipoLiteral::TextoOuZero},
    {58, u"HAB_ALT_PERC_DESC_ITEMVDA", TipoLiteral::TextoOuZero},
    {59, u"BLOQ_QTD_VDA_SUP_SALDO_EST", TipoLiteral::TextoOuZero},
    {60, u"COD_VEND", TipoLiteral::TextoOuZero},
    {61, u"QTDPEDFAT", TipoLiteral::TextoOuZero},
    {62, u"TIPO_VENDEDOR", TipoLiteral::TextoOuZero},
    {64, u"PERC_RETORNO_VENDAS", TipoLiteral::TextoOuZero},
    {65, u"PERC_VERBA_PADRAO", TipoLiteral::TextoOuZero},
    {66, u"HAB_BLOQ_MARGEM_MIN_LUCRO", TipoLiteral::TextoOuZero},
};

// A column the row may not carry (TIPO_VENDEDOR is not read by every source): null.
QVariant valorConfigOuNulo(const db::RowSet &linhas, const QString &coluna)
{
    return linhas.columnIndex(coluna) < 0 ? QVariant() : linhas.value(0, coluna);
}

QString insereConfig(const DadosConfigVendedor &d)
{
    QStringList colunas, valores;
    for (const CampoConfig &c : kCamposConfig) {
        colunas << u"CAMPO_%1"_s.arg(c.campo);
        const QString coluna = c.coluna ? QString::fromUtf16(c.coluna) : QString();
        QVariant v;
        if (!c.coluna)
            v = u"N"_s;
        else if (c.campo == 2)
            v = d.senhaPda;
        else if (c.campo == 24)
            v = CampoTipoPesquisaCliente(valorConfigOuNulo(d.config, coluna));
        else if (c.campo == 39 || c.campo == 40)
            v = d.enviaConexaoBanco ? valorConfigOuNulo(d.config, coluna) : QVariant();
        else
            v = valorConfigOuNulo(d.config, coluna);
        valores << literalConfig(v, c.tipo, coluna);
    }
    return insertScript(u"CONFIG", colunas, valores);
}

QString insereConfig2(const db::RowSet &config2)
{
    QStringList colunas, valores;
    QList<int> campos;
    for (int n = 71; n <= 84; ++n) {
        if (n != 79)
            campos << n;
    }
    campos << 124 << 125;
    for (const int n : campos) {
        const QString coluna = u"CAMPO_%1"_s.arg(n);
        colunas << coluna;
        valores << literalConfig(valorConfigOuNulo(config2, coluna),
                                 n >= 124 ? TipoLiteral::TextoOuZero : TipoLiteral::Texto, coluna);
    }
    return insertScript(u"CONFIG2", colunas, valores);
}

// One INSERT per row; `textos` are the columns written quoted, the others as identifiers.
void insereLinhasCatalogo(QList<ScriptPda> &s, const QString &nome, QStringView tabela,
                          const db::RowSet &linhas, const QStringList &colunas,
                          const QStringList &textos)
{
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QStringList valores;
        for (const QString &c : colunas) {
            const QVariant v = linhas.value(i, c);
            valores << (textos.contains(c) ? literalTextoCatalogo(v) : literalIdentificador(v, c));
        }
        s << ScriptPda{nome, insertScript(tabela, colunas, valores)};
    }
}

} // namespace

int CampoTipoPesquisaCliente(const QVariant &tipoPesqCliente)
{
    const QString t = tipoPesqCliente.toString().trimmed();
    return t == u"3"_s ? 1 : t == u"4"_s ? 0 : 2;
}

QList<ScriptPda> MontaScriptsConfigVendedor(const DadosConfigVendedor &dados)
{
    QList<ScriptPda> s{{u"0001"_s, u"DROP TABLE IF EXISTS CONFIG"_s},
                       {u"0002"_s, criaConfig()},
                       {u"0003"_s, insereConfig(dados)}};
    if (!dados.config2.isEmpty()) {
        s << ScriptPda{u"0004"_s, u"DROP TABLE IF EXISTS CONFIG2"_s}
          << ScriptPda{u"0005"_s, criaConfig2()}
          << ScriptPda{u"0006"_s, insereConfig2(dados.config2)};
    }
    if (dados.catalogo)
        s << ScriptsCatalogoPda(*dados.catalogo, false);
    return s;
}

QList<ScriptPda> ScriptsCatalogoPda(const CatalogoPda &catalogo, bool supervisor)
{
    QList<ScriptPda> s{
        {u"0007"_s, u"DROP TABLE IF EXISTS DATASETXML"_s},
        {u"0008"_s, u"CREATE TABLE DATASETXML (ID_DATASETXML INTEGER, NOME VARCHAR(60))"_s},
        {u"0009"_s, indiceScript(u"UDX_DATASETXML_ID_DATASETXML", u"DATASETXML", u"ID_DATASETXML")},
    };
    insereLinhasCatalogo(s, u"0010"_s, u"DATASETXML", catalogo.datasetXml,
                         {u"ID_DATASETXML"_s, u"NOME"_s}, {u"NOME"_s});
    s << ScriptPda{u"0011"_s, u"DROP TABLE IF EXISTS SEGMENTOS"_s}
      << ScriptPda{u"0012"_s, u"CREATE TABLE SEGMENTOS (ID_SEGMENTO INTEGER, NOME VARCHAR(60),"
                              "NOME_ARQUIVO_XML VARCHAR(80),ADIC_HORARIO_NOME_ARQUIVO CHAR(1))"_s}
      << ScriptPda{u"0013"_s, indiceScript(u"UDX_SEGMENTOS_NOME", u"SEGMENTOS", u"NOME")}
      << ScriptPda{u"0014"_s,
                   indiceScript(u"UDX_SEGMENTOS_ID_SEGMENTO", u"SEGMENTOS", u"ID_SEGMENTO")};
    insereLinhasCatalogo(
        s, u"0015"_s, u"SEGMENTOS", catalogo.segmentos,
        {u"ID_SEGMENTO"_s, u"NOME"_s, u"NOME_ARQUIVO_XML"_s, u"ADIC_HORARIO_NOME_ARQUIVO"_s},
        {u"NOME"_s, u"NOME_ARQUIVO_XML"_s, u"ADIC_HORARIO_NOME_ARQUIVO"_s});
    s << ScriptPda{u"0016"_s, u"DROP TABLE IF EXISTS SEGMENTOSDISTRIB"_s}
      << ScriptPda{u"0017"_s, u"CREATE TABLE SEGMENTOSDISTRIB (ID_SEGDISTR INTEGER,"
                              " ID_SEGMENTO INTEGER,ID_DATASETXML INTEGER)"_s}
      << ScriptPda{u"0018"_s, indiceScript(u"UDX_SEGMENTODISTRIB_ID_SEGMENTO", u"SEGMENTOSDISTRIB",
                                           u"ID_SEGDISTR")}
      << ScriptPda{u"0019"_s, indiceScript(u"UDX_SEGMENTODISTRIB_ID_DATASETXML",
                                           u"SEGMENTOSDISTRIB", u"ID_DATASETXML")};
    insereLinhasCatalogo(s, supervisor ? u"0020"_s : u"0015"_s, u"SEGMENTOSDISTRIB",
                         catalogo.segmentosDistrib,
                         {u"ID_SEGDISTR"_s, u"ID_SEGMENTO"_s, u"ID_DATASETXML"_s}, {});
    return s;
}

QString NomeArquivoConfigVendedor(const QString &idAutenticacao, const QString &codVend)
{
    return u"XMLCONFIG_"_s + idAutenticacao.trimmed() + codVend.trimmed() + u".xml"_s;
}

QString NomeArquivoConfigSupervisor(const QString &idAutenticacao, const QString &idPda)
{
    return u"XMLCONFIG_"_s + idAutenticacao.trimmed() + u"9999"_s + idPda.trimmed() + u".xml"_s;
}

} // namespace tarvo::salesforce

namespace tarvo::salesforce {

namespace {

struct ColunaSupervisor {
    const char16_t *nome;
    const char16_t *tipo;
    TipoLiteral literal;
};

constexpr ColunaSupervisor kColunasSupdConfig[] = {
    {u"SUP", u"VARCHAR(80)", TipoLiteral::TextoMaiusculo},
    {u"LG", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"PW", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"FLD", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"ID", u"VARCHAR(20)", TipoLiteral::TextoMaiusculo},
    {u"UWS1", u"VARCHAR(80)", TipoLiteral::TextoMaiusculo},
    {u"UWS2", u"VARCHAR(80)", TipoLiteral::TextoMaiusculo},
    {u"UWS3", u"VARCHAR(80)", TipoLiteral::TextoMaiusculo},
    {u"TKTMED", u"INTEGER", TipoLiteral::Numero},
    {u"VLRCMP", u"INTEGER", TipoLiteral::Numero},
    {u"RKGCLI", u"INTEGER", TipoLiteral::Numero},
    {u"RKGCLITOP", u"INTEGER", TipoLiteral::Numero},
    {u"RKGCLILAST", u"INTEGER", TipoLiteral::Numero},
    {u"RKGPRO", u"INTEGER", TipoLiteral::Numero},
    {u"RKGPROTOP", u"INTEGER", TipoLiteral::Numero},
    {u"RKGPROLAST", u"INTEGER", TipoLiteral::Numero},
    {u"C01", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"C02", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"C03", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"C04", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"C05", u"VARCHAR(40)", TipoLiteral::TextoMaiusculo},
    {u"C06", u"CHAR(1)", TipoLiteral::TextoMaiusculo},
    {u"C07", u"CHAR(2)", TipoLiteral::TextoMaiusculo},
    {u"C08", u"CHAR(1)", TipoLiteral::TextoMaiusculo},
    {u"C09", u"CHAR(2)", TipoLiteral::TextoMaiusculo},
    {u"C10", u"INTEGER", TipoLiteral::Numero},
    {u"C11", u"INTEGER", TipoLiteral::Numero},
    {u"C12", u"INTEGER", TipoLiteral::Numero},
    {u"C13", u"INTEGER", TipoLiteral::Numero},
    {u"C14", u"INTEGER", TipoLiteral::Numero},
    {u"C15", u"NUMERIC(12,2)", TipoLiteral::Numero},
    {u"C16", u"NUMERIC(12,2)", TipoLiteral::Numero},
    {u"C17", u"NUMERIC(12,2)", TipoLiteral::Numero},
    {u"C18", u"NUMERIC(12,2)", TipoLiteral::Numero},
    {u"C19", u"DATETIME", TipoLiteral::Data},
    {u"C20", u"DATETIME", TipoLiteral::Data},
};

QList<ScriptPda> scriptsSupdConfig(const DadosConfigSupervisor &d)
{
    QStringList definicoes, colunas, valores;
    for (const ColunaSupervisor &c : kColunasSupdConfig) {
        const QString nome = QString::fromUtf16(c.nome);
        definicoes << nome + u' ' + QString::fromUtf16(c.tipo);
        colunas << nome;
        const QVariant v = nome == u"PW"_s ? QVariant(d.senha) : valorConfigOuNulo(d.config, nome);
        valores << literalConfig(v, c.literal, nome);
    }
    return {{u"0001"_s, u"DROP TABLE IF EXISTS SUPD_CONFIG"_s},
            {u"0002"_s, u"CREATE TABLE SUPD_CONFIG(%1)"_s.arg(definicoes.join(u", "_s))},
            {u"0003"_s, insertScript(u"SUPD_CONFIG", colunas, valores)}};
}

// A spreadsheet table: dropped, created, indexed and filled, its scripts numbered from `de`.
struct TabelaPlanilha {
    const char16_t *tabela;
    const char16_t *definicao;
    QList<std::pair<QString, QString>> indices; // name, column
    QStringList colunas;
    QStringList textos;
    QStringList zeros; // always 0
};

int acrescentaTabelaPlanilha(QList<ScriptPda> &s, int de, const TabelaPlanilha &t,
                             const db::RowSet &linhas)
{
    const auto nome = [](int n) { return u"%1"_s.arg(n, 4, 10, QChar(u'0')); };
    const QString tabela = QString::fromUtf16(t.tabela);
    s << ScriptPda{nome(de++), u"DROP TABLE IF EXISTS "_s + tabela}
      << ScriptPda{nome(de++), u"CREATE TABLE "_s + tabela + QString::fromUtf16(t.definicao)};
    for (const auto &[indice, coluna] : t.indices)
        s << ScriptPda{nome(de++), indiceScript(indice, tabela, coluna)};
    const QString insere = nome(de++);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QStringList valores;
        for (const QString &c : t.colunas) {
            if (t.zeros.contains(c))
                valores << u"0"_s;
            else if (t.textos.contains(c))
                valores << literalTextoCatalogo(linhas.value(i, c));
            else
                valores << literalIdentificador(linhas.value(i, c), c);
        }
        s << ScriptPda{insere, insertScript(tabela, t.colunas, valores)};
    }
    return de;
}

QList<TabelaPlanilha> tabelasPlanilha()
{
    return {
        {u"DATASETXML_CAMPOS",
         u"(ID_DATASETXML INTEGER, ID_DATASETXML_CAMPOS INTEGER, NOME VARCHAR(60), TIPO CHAR(1),"
         u" FIELD_NAME VARCHAR(80), NOME_EXIBICAO VARCHAR(60))",
         {{u"UDX_DATASETXMLCAMPOS_IDDATASETXML"_s, u"ID_DATASETXML"_s},
          {u"UDX_DATASETXMLCAMPOS_IDDATASETXMLCAMPOS"_s, u"ID_DATASETXML_CAMPOS"_s},
          {u"UDX_DATASETXMLCAMPOS_NOME"_s, u"NOME"_s},
          {u"UDX_DATASETXMLCAMPOS_FIELDNAME"_s, u"FIELD_NAME"_s}},
         {u"ID_DATASETXML"_s, u"ID_DATASETXML_CAMPOS"_s, u"NOME"_s, u"TIPO"_s, u"FIELD_NAME"_s,
          u"NOME_EXIBICAO"_s},
         {u"NOME"_s, u"TIPO"_s, u"FIELD_NAME"_s, u"NOME_EXIBICAO"_s},
         {}},
        {u"SUPD_PLANILHAS",
         u"(COD_PLAN INTEGER, COD_ABA INTEGER, COD_EXIB INTEGER, NOME_EXIB VARCHAR(60),"
         u" HAB_GRAF CHAR(1), FILIAL_SELEC INT, COD_GRAF INT, TOP_GRAF INT, VISIVEL CHAR(1),"
         u" ID_DETALHE INT, COD_DETALHE INT)",
         {{u"UDX_SUPDPLANILHAS_CODPLAN"_s, u"COD_PLAN"_s},
          {u"UDX_SUPDPLANILHAS_CODABA"_s, u"COD_ABA"_s},
          {u"UDX_SUPDPLANILHAS_CODEXIB"_s, u"COD_EXIB"_s},
          {u"UDX_SUPDPLANILHAS_VISIVEL"_s, u"VISIVEL"_s}},
         {u"COD_PLAN"_s, u"COD_ABA"_s, u"COD_EXIB"_s, u"NOME_EXIB"_s, u"HAB_GRAF"_s,
          u"FILIAL_SELEC"_s, u"COD_GRAF"_s, u"TOP_GRAF"_s, u"VISIVEL"_s, u"ID_DETALHE"_s,
          u"COD_DETALHE"_s},
         {u"NOME_EXIB"_s, u"HAB_GRAF"_s, u"VISIVEL"_s},
         {u"ID_DETALHE"_s, u"COD_DETALHE"_s}},
        {u"SUPD_PLAN_DATASET",
         u"(COD_PLAN INTEGER, ID_DATASETXML INTEGER)",
         {{u"UDX_SUPDPLANDATASET_CODPLAN"_s, u"COD_PLAN"_s},
          {u"UDX_SUPDPLANDATASET_IDDATASETXML"_s, u"ID_DATASETXML"_s}},
         {u"COD_PLAN"_s, u"ID_DATASETXML"_s},
         {},
         {}},
        {u"SUPD_PLAN_DATASET_CAMPOS",
         u"(COD_PLAN INTEGER,ID_DATASETXML INTEGER,ID_DATASETXML_CAMPOS INTEGER,HAB_SELEC CHAR(1),"
         u"CAMPO_FIXO INTEGER,VISIVEL CHAR(1),SEQ INTEGER)",
         {{u"UDX_PLANDATASETCAMPOS_CODPLAN"_s, u"COD_PLAN"_s},
          {u"UDX_PLANDATASETCAMPOS_IDDATASETXML"_s, u"ID_DATASETXML"_s},
          {u"UDX_PLANDATASETCAMPOS_IDDATASETXMLCAMPO"_s, u"ID_DATASETXML_CAMPOS"_s},
          {u"UDX_PLANDATASETCAMPOS_HABSELEC"_s, u"HAB_SELEC"_s},
          {u"UDX_PLANDATASETCAMPOS_CAMPOFIXO"_s, u"CAMPO_FIXO"_s},
          {u"UDX_PLANDATASETCAMPOS_VISIVEL"_s, u"VISIVEL"_s},
          {u"UDX_PLANDATASETCAMPOS_SEQ"_s, u"SEQ"_s}},
         {u"COD_PLAN"_s, u"ID_DATASETXML"_s, u"ID_DATASETXML_CAMPOS"_s, u"HAB_SELEC"_s,
          u"CAMPO_FIXO"_s, u"VISIVEL"_s, u"SEQ"_s},
         {u"HAB_SELEC"_s, u"VISIVEL"_s},
         {}},
        {u"SUPD_PERIODOS",
         u"(COD_PLAN INTEGER, COD_PERIODO VARCHAR(5), DESCRICAO VARCHAR(200), NOME_EXIB "
         u"VARCHAR(60),"
         u" HAB_SELEC CHAR(1), SEQ INTEGER, VISIVEL CHAR(1), CAMPO_FIXO INTEGER)",
         {{u"UDX_SUPDPERIODOS_CODPLAN"_s, u"COD_PLAN"_s},
          {u"UDX_SUPDPERIODOS_CODPERIODO"_s, u"COD_PERIODO"_s},
          {u"UDX_SUPDPERIODOS_VISIVEL"_s, u"VISIVEL"_s}},
         {u"COD_PLAN"_s, u"COD_PERIODO"_s, u"DESCRICAO"_s, u"NOME_EXIB"_s, u"HAB_SELEC"_s, u"SEQ"_s,
          u"VISIVEL"_s, u"CAMPO_FIXO"_s},
         {u"COD_PERIODO"_s, u"DESCRICAO"_s, u"NOME_EXIB"_s, u"HAB_SELEC"_s, u"VISIVEL"_s},
         {}},
        {u"SUPD_LINHAS",
         u"(COD_PLAN INTEGER, COD_LINHA VARCHAR(5), DESCRICAO VARCHAR(200), NOME_EXIB VARCHAR(60),"
         u" HAB_SELEC CHAR(1), COD_EXIB INTEGER, VISIVEL CHAR(1), CAMPO_FIXO INTEGER)",
         {{u"UDX_SUPDLINHAS_CODPLAN"_s, u"COD_PLAN"_s},
          {u"UDX_SUPDLINHAS_CODLINHA"_s, u"COD_LINHA"_s},
          {u"UDX_SUPDLINHAS_VISIVEL"_s, u"VISIVEL"_s}},
         {u"COD_PLAN"_s, u"COD_LINHA"_s, u"DESCRICAO"_s, u"NOME_EXIB"_s, u"HAB_SELEC"_s,
          u"COD_EXIB"_s, u"VISIVEL"_s, u"CAMPO_FIXO"_s},
         {u"COD_LINHA"_s, u"DESCRICAO"_s, u"NOME_EXIB"_s, u"HAB_SELEC"_s, u"VISIVEL"_s},
         {}},
    };
}

} // namespace

QList<ScriptPda> MontaScriptsConfigSupervisor(const DadosConfigSupervisor &dados)
{
    QList<ScriptPda> s = scriptsSupdConfig(dados);
    s << ScriptsCatalogoPda(dados.catalogo, true);
    const PlanilhasSupervisor &p = dados.planilhas;
    const QList<TabelaPlanilha> tabelas = tabelasPlanilha();
    const db::RowSet *fontes[] = {&p.datasetXmlCampos,  &p.planilhas, &p.planDataset,
                                  &p.planDatasetCampos, &p.periodos,  &p.linhas};
    int de = 21;
    for (qsizetype i = 0; i < tabelas.size(); ++i)
        de = acrescentaTabelaPlanilha(s, de, tabelas[i], *fontes[i]);
    return s;
}

} // namespace tarvo::salesforce
