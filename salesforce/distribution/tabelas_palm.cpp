/*
 * Holds the fixed record layouts of the handheld tables and turns ready-made records into a
 * PalmDatabase. criaLayouts builds the list of layouts the first time layoutTabelaPalm is called,
 * and later calls look up the same list by the position of the TabelaPalm value. bancoTabelaPalm
 * takes name, type and creation date from that layout and adds the records it is given, which must
 * already be encoded with the layout's campos. The order of the layouts therefore has to follow
 * the enum, and the order of fields in each layout is the order of the bytes in a record.
 */
#include "salesforce/distribution/tabelas_palm.h"

namespace tarvo::salesforce {

namespace {

using T = PalmFieldType;

// One field row as written in the tables below. The pointers refer to string literals, and
// layout() copies the text into a QString, so nothing depends on a row outliving the call.
struct Campo {
    const char *nome;
    T tipo;
    // Used when a row leaves the length out, and equal to the default of PalmField::maxLength:
    // {"DESCRICAO", T::String} gives 100, while {"DESCRICAO", T::String, 1000} gives 1000. It
    // matters for texts alone; numbers and dates carry the value unused.
    int max = 100;
};

// Turns one literal declaration into a layout. tipo has to be four characters, because
// writePalmDatabase refuses any other length.
LayoutTabelaPalm layout(const char *nome, const char *tipo, const char *criacao,
                        std::initializer_list<Campo> campos)
{
    LayoutTabelaPalm l;
    l.nome = QString::fromLatin1(nome);
    l.tipo = QByteArray(tipo);
    // The text must match this pattern exactly: fromString reports no error and returns an invalid
    // date-time instead. The hours are on the 24-hour clock. Since the file counts seconds from
    // the date's own fields, "2006-08-11 17:32:28" is 37478 days and 63148 seconds after
    // 1904-01-01, or 3238162348, which needs the unsigned 32-bit range.
    l.criacao = QDateTime::fromString(QString::fromLatin1(criacao),
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Appending keeps the declared order, so a field's index in campos is also its place in the
    // record.
    for (const Campo &c : campos)
        l.campos.append(PalmField{QString::fromLatin1(c.nome), c.tipo, c.max});
    return l;
}

// The entries stand in the order of TabelaPalm because layoutTabelaPalm finds them by position:
// TabelaPalm::Config is 6 and CONFIG is the seventh entry. The type codes cannot serve as an
// index, as they skip numbers (U007 is followed by U011). A new table needs its entry and its
// enumerator at the same place.
QList<LayoutTabelaPalm> criaLayouts()
{
    // A record carries no field names, so moving, inserting or retyping a field shifts all the
    // bytes after it, and a reader using another layout would misread or refuse the record. In
    // CLASSES, the values 7 and "AB" take 4 bytes for the integer and 3 for the text with its zero
    // byte, 7 in all. Lengths are set per table: COD_LSTPRC allows 1000 characters in CIDADES but
    // 100 in CLIENTES.
    return {
        layout("PRODUTOS", "U001", "2006-08-11 17:32:28",
               {{"COD_PROD", T::Int32},      {"DESCRICAO", T::String},
                {"UNID", T::String},         {"PDA_ENC", T::String},
                {"CLASSE", T::String},       {"ESTOQ_INICIAL", T::Double},
                {"VLR_VENDA", T::Double},    {"PER_DESCONTO", T::Double},
                {"PER_COMISSAO", T::Double}, {"OBS", T::String},
                {"PE_UNID", T::String},      {"FATORUNID", T::String},
                {"FATOR", T::Double},        {"PE_QTD", T::Double},
                {"FATORCONV", T::String},    {"UNID_PDR", T::String},
                {"ICMS", T::Double},         {"BASEICMS", T::Double},
                {"APL_TXT_FIS_TODOS_CLI", T::String},
                {"TRIB_ICMS", T::String},    {"COD_FISCAL", T::Int32},
                {"PESO_LIQ", T::Double},     {"VR_COMPRA", T::Double}}),
        layout("CLASSES", "U002", "2006-08-31 17:16:36",
               {{"COD_CLASSE", T::Int32}, {"DESCRICAO", T::String, 1000}}),
        layout("LSTPRCPRODUTOS", "U003", "2006-10-02 13:37:35",
               {{"COD_LSTPRC", T::String, 1000},
                {"COD_PROD", T::Int32},
                {"UNID", T::String, 1000},
                {"VLR_VENDA", T::Double},
                {"DESCONTO_MAXIMO", T::Double}}),
        layout("CIDADES", "U004", "2006-10-03 16:47:51",
               {{"COD_CIDADE", T::Int32},
                {"NOME", T::String, 1000},
                {"COD_LSTPRC", T::String, 1000}}),
        layout("CONDPAGTO", "U005", "2006-10-03 16:49:48",
               {{"COD_PAGTO", T::Int32},
                {"DESCRICAO", T::String, 1000},
                {"COD_LSTPRC", T::String, 1000}}),
        layout("CLIENTES", "U007", "2006-08-14 17:43:00",
               {{"CODIGO", T::Int32},         {"RAZAO_SOCIAL", T::String},
                {"NOME_FANTASIA", T::String}, {"CNPJ_CPF", T::String},
                {"IE_RG", T::String},         {"COMPLEMENTO", T::String},
                {"CEP", T::String},           {"UF", T::String},
                {"ENDERECO", T::String},      {"NUMERO", T::String},
                {"BAIRRO", T::String},        {"CIDADE", T::String},
                {"TELEFONE", T::String},      {"CONTATO", T::String},
                {"ATIVIDADE", T::String},     {"VENDEDOR", T::String},
                {"CPG_APROV_CRED", T::String}, {"ITINERARIO_ENTREGA", T::String},
                {"ATENDIMENTO", T::String},   {"SETOR", T::String},
                {"SEQUENCIA", T::Int32},      {"VLR_LIM_CRED", T::Double},
                {"DAT_LIM_CRED", T::DateTime}, {"QTD_TIT_ABE", T::Int32},
                {"QTD_TIT_VEN", T::Int32},    {"ATIVO", T::String},
                {"COD_LSTPRC", T::String},    {"COD_CPG", T::Int32},
                {"ALT_VEND", T::Int32},       {"EPP_ME", T::String}}),
        layout("CONFIG", "U011", "2006-10-03 15:40:02",
               {{"USUARIO", T::String},
                {"SENHA", T::String},
                {"FTP", T::String},
                {"USUARIOFTP", T::String},
                {"SENHAFTP", T::String},
                {"SERVICENAME", T::String},
                {"ALTCONDPAGTO", T::String},
                {"ALTVLRVENDA", T::String},
                {"HABLISTAPRECOPROD", T::String},
                {"DIRPDA", T::String},
                {"TIME_OUT", T::Int32},
                {"DELAY_FTP", T::Int32},
                {"TAMANHO_BLOCO", T::Int32},
                {"TIPO_USUARIO", T::Int16},
                {"HAB_VER_CRED_CLI", T::String},
                {"COD_LSTPRC", T::String},
                {"HAB_VLR_PADRAO_PROD", T::String},
                {"ALT_LSTPRC", T::String},
                {"HAB_VBCOMERCIAL", T::String},
                {"VERBA_BONIFIC", T::String},
                {"VLRVENDA_VLRMINIMO", T::String},
                {"SINC_AUTO", T::String},
                {"VLR_LIM_NEG_VB", T::Double},
                {"HABTRCDEV", T::String},
                {"HAB_PRONTA_ENTREGA", T::String},
                {"FIL_PRONTA_ENTREGA", T::Int32},
                {"UF_PRONTA_ENTREGA", T::String},
                {"HAB_EXIBICAO_VBCOMERCIAL", T::String},
                {"HABVLRCOMPRA", T::String, 1},
                {"TIPO_PESQ_CLIENTE", T::Int32},
                {"HAB_BLOQ_VR_MIN", T::String},
                {"VR_MIN_BLOQUEIO", T::Double},
                {"HAB_BLOQ_PRECOMAXIMO", T::String}}),
        layout("POSIC_FINANCEIRA", "U016", "2006-09-19 16:49:48",
               {{"COD_EMP", T::Int32},
                {"COD_FILIAL", T::Int32},
                {"COD_TITULO", T::Int32},
                {"PARCELA", T::Int32},
                {"TIPO", T::String},
                {"COD_CLI", T::Int32},
                {"DATA_EMISSAO", T::DateTime},
                {"DATA_VENCTO_ORIG", T::DateTime},
                {"DATA_VENCTO", T::DateTime},
                {"VLR_PARCELA", T::Double},
                {"NUM_BOLETO", T::String},
                {"DATA_PAGTO", T::DateTime},
                {"VLR_JUROS", T::Double},
                {"VLR_DESCONTO", T::Double},
                {"VLR_PAGO", T::Double}}),
        layout("CRED_CLI", "U017", "2006-11-24 11:39:24",
               {{"COD_CLI", T::Int32},
                {"QTD_ATU_TIT_VENC", T::Int32},
                {"QTD_ATU_TIT_ABE", T::Int32},
                {"VLR_ATU_LIM_CRED", T::Double},
                {"CTRL_CRED", T::String}}),
        layout("PED_VENDA", "U018", "2006-12-21 16:22:32",
               {{"COD_EMP", T::Int32},           {"COD_FILIAL", T::Int32},
                {"COD_PED", T::Int32},           {"COD_CLI", T::Int32},
                {"NUM_NF", T::Int32},            {"DATA_VENDA", T::DateTime},
                {"DATA_ENTREGA", T::DateTime},   {"OBS", T::String},
                {"COND_PAGTO", T::String},       {"ATEND_INTERNO", T::String},
                {"STATUS", T::String},           {"MOTIVO_CANCEL", T::String},
                {"USU_DESBLOQUEIO", T::String},  {"DATA_DESBLOQUEIO", T::DateTime},
                {"MOTIVO_DESBLOQUEIO", T::String}, {"VLR_TOTBRUTO", T::Double},
                {"VLR_TOTDESC", T::Double},      {"VLR_TOTLIQ", T::Double},
                {"VLR_TOTVERBA", T::Double},     {"HORA_CAD", T::String},
                {"DATA_SINC", T::DateTime},      {"HORA_SINC", T::String},
                {"APELIDO_TIPOMOVTO", T::String, 40}}),
        layout("PED_VENDA_ITEM", "U019", "2006-12-21 16:26:53",
               {{"COD_EMP", T::Int32},
                {"COD_FILIAL", T::Int32},
                {"COD_PED", T::Int32},
                {"COD_PROD", T::Int32},
                {"UNID", T::String},
                {"QTD_FAT", T::Double},
                {"QTD_SOL", T::Double},
                {"VLR_UNIT", T::Double},
                {"VLR_TOTAL", T::Double},
                {"VLR_DESCONTO", T::Double},
                {"STATUS", T::String},
                {"MOTIVO_CANCEL", T::String},
                {"COD_LSTPRC", T::String},
                {"VLR_VENDA_ORIG", T::Double},
                {"TIPO_OPER", T::String}}),
        layout("VERBA_COMERCIAL", "U023", "2007-02-01 17:04:47",
               {{"DATA", T::DateTime},
                {"VLR_ENTRADA", T::Double},
                {"VLR_SAIDA", T::Double},
                {"VLR_SALDO_ANT", T::Double},
                {"VLR_SALDO_DIARIO", T::Double}}),
        layout("ROTEIRO_VISITA", "U025", "2007-09-06 11:23:16",
               {{"VISITA", T::String},
                {"SEQ_ATEND", T::Int32},
                {"COD_CLI", T::Int32},
                {"RAZAO_SOCIAL", T::String},
                {"NOME_FANTASIA", T::String}}),
        layout("SINC_AUTO", "U027", "2007-10-25 14:16:36",
               {{"HORA_AUTO", T::String}, {"QTD_AUTO", T::Int32}}),
        layout("LSTPRC_ITEMQTD", "U029", "2008-04-04 11:32:00",
               {{"COD_LSTPRC", T::String},
                {"COD_PROD", T::Int32},
                {"SEQ", T::Int32},
                {"QTD_MIN", T::Double},
                {"QTD_MAX", T::Double},
                {"VLR_VENDA", T::Double},
                {"QTD_MIN_STR", T::String},
                {"VLR_VENDA_MIN", T::Double}}),
        layout("NF_ALIQ", "U032", "2008-06-11 16:49:39",
               {{"ESTADO", T::String}, {"ALIQ_ICMS", T::Double}, {"SIT_TRIB", T::String}}),
        layout("NF_TRAT_FISC", "U034", "2008-07-01 15:32:46",
               {{"COD_TRAT_FISC", T::Int32}, {"RED_BAS_CALC_FE", T::String}}),
    };
}

} // namespace

// The result also indexes the value lists of encodePalmRecord and decodePalmRecord, which follow
// the same field order. In LSTPRCPRODUTOS, "UNID" gives 2, after COD_LSTPRC and COD_PROD. Callers
// must test for -1 before using it as an index.
int LayoutTabelaPalm::campo(const QString &name) const
{
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // The comparison is case-sensitive, so "unid" does not find "UNID".
        if (campos.at(i).name == name)
            return int(i);
    }
    return -1;
}

QByteArray CriadorTabelasPalm()
{
    return QByteArrayLiteral("RyS1");
}

// The returned reference points into a list that is never changed after it is built, so callers
// may keep it without copying the layout.
const LayoutTabelaPalm &layoutTabelaPalm(TabelaPalm tabela)
{
    // A local static is initialised once, on the first call, even when several threads arrive
    // together.
    static const QList<LayoutTabelaPalm> layouts = criaLayouts();
    // The enum value is used directly as the index, so it must be one of the declared enumerators.
    return layouts.at(qsizetype(tabela));
}

QList<TabelaPalm> todasTabelasPalm()
{
    QList<TabelaPalm> out;
    // Relies on the enumerators running from 0 without gaps and on TratFiscal being the last one.
    // An enumerator added after it would be left out of the result until this bound is changed.
    for (int i = 0; i <= int(TabelaPalm::TratFiscal); ++i)
        out << TabelaPalm(i);
    return out;
}

// The records are taken as they are, with no check against the table's fields. Modification and
// backup dates stay empty, which the file stores as 0, and an empty recordAttributes means no
// attribute bits on any record. For CONFIG, which has password fields, the code that writes the
// file has to ask for SoDono, since writePalmDatabaseFile defaults to Padrao.
PalmDatabase bancoTabelaPalm(TabelaPalm tabela, const QList<QByteArray> &registros)
{
    const LayoutTabelaPalm &l = layoutTabelaPalm(tabela);
    PalmDatabase banco;
    banco.name = l.nome;
    banco.type = l.tipo;
    banco.creator = CriadorTabelasPalm();
    // The layout's fixed date is used rather than the current time, so the same table and records
    // give the same database on any day.
    banco.creation = l.criacao;
    banco.records = registros;
    return banco;
}

} // namespace tarvo::salesforce
