/*
 * Turns query results into the XML pack's sections and hands them to PacoteXml for writing. A
 * layout pairs each XML element with a source column and a type code, and the shared text
 * functions apply it to a row set. Common sections get their source from the caller, the Windows
 * sections come from a table of layouts and sources, and the order history is built by one of two
 * readers chosen by the handheld's setting. Reading and formatting happen inside the function
 * given to escreveSecao, whose false result means that the section wasn't written; counts and
 * customer codes are reported only for what was.
 */
#include "salesforce/distribution/pacote_xml_secoes.h"

#include "framework/core/errors.h"
#include "sales/saldo_verba_vendedor.h"
#include "salesforce/distribution/escritor_xml_texto.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_xml_fontes.h"
#include "salesforce/tdm_monitor_distrib.h"

#include <QHash>

#include <functional>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using Ajuste = AjusteColunaXml;

// ---------------------------------------------------------------- layouts

const SecaoXml kPedVenda{u"PedVenda"_s,
                         u"PedVenda"_s,
                         {{u"COD_PED"_s, u"COD_PED"_s, u"I"_s},
                          {u"COD_CLI"_s, u"COD_CLI"_s, u"I"_s},
                          {u"NUM_NF"_s, u"NUM_NF"_s, u"I"_s},
                          {u"DATA_VENDA"_s, u"DATA_VENDA"_s, u"D"_s},
                          {u"DATA_ENTREGA"_s, u"DATA_ENTREGA"_s, u"D"_s},
                          {u"OBS"_s, QString(), QString()},
                          {u"COND_PAGTO"_s, u"COND_PAGTO"_s, u"S"_s},
                          {u"STATUS"_s, u"STATUS"_s, u"S"_s},
                          {u"VLR_TOTBRUTO"_s, u"VLR_TOTBRUTO"_s, u"I"_s},
                          {u"VLR_TOTDESC"_s, u"VLR_TOTDESC"_s, u"I"_s},
                          {u"VLR_TOTLIQ"_s, u"VLR_TOTLIQ"_s, u"I"_s},
                          {u"VLR_TOTVERBA"_s, u"VLR_TOTVERBA"_s, u"I"_s},
                          {u"APELIDO_TIPOMOVTO"_s, u"APELIDO_TIPOMOVTO"_s, u"S"_s}}};

// DESCR_PROD is filled from DESC_PROD, which is why both history readers call
// AcrescentaDescricaoProdutos on the items before they format them with this layout.
const SecaoXml kPedVendaItem{u"PedVendaItem"_s,
                             u"PedVendaItem"_s,
                             {{u"COD_PED"_s, u"COD_PED"_s, u"I"_s},
                              {u"COD_PROD"_s, u"COD_PROD"_s, u"I"_s},
                              {u"DESCR_PROD"_s, u"DESC_PROD"_s, u"I"_s},
                              {u"UNID"_s, u"UNID"_s, u"S"_s},
                              {u"QTD_FAT"_s, u"QTD_FAT"_s, u"I"_s},
                              {u"QTD_SOL"_s, u"QTD_SOL"_s, u"I"_s},
                              {u"VLR_UNIT"_s, u"VLR_UNIT"_s, u"I"_s},
                              {u"VLR_TOTAL"_s, u"VLR_TOTAL"_s, u"I"_s},
                              {u"VLR_DESCONTO"_s, u"VLR_DESCONTO"_s, u"I"_s},
                              {u"STATUS"_s, u"STATUS"_s, u"S"_s},
                              {u"COD_LSTPRC"_s, u"COD_LSTPRC"_s, u"S"_s},
                              {u"VLR_VENDA_ORIG"_s, u"VLR_VENDA_ORIG"_s, u"I"_s}}};

// The element name and the column name differ by one letter, COD_CLASSE from COD_CLASSES; changing
// either to match the other breaks the XML or the lookup in the row set.
const SecaoXml kClasses{u"Classes"_s,
                        u"Classes"_s,
                        {{u"COD_CLASSE"_s, u"COD_CLASSES"_s, u"I"_s},
                         {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S"_s}}};

const SecaoXml kCidades{u"Cidades"_s,
                        u"Cidades"_s,
                        {{u"COD_CIDADE"_s, u"COD_CIDADE"_s, u"I"_s},
                         {u"NOME"_s, u"NOME"_s, u"S"_s},
                         {u"COD_LSTPRC"_s, u"COD_LSTPRC"_s, u"S"_s}}};

// PAGTO_OBGT takes its value from NFE_INDICADOR_PAG, so a change to that column's values reaches
// the handheld under the other name.
const SecaoXml kCondPagto{u"CondPagto"_s,
                          u"CondPagto"_s,
                          {{u"COD_PAGTO"_s, u"COD_PAGTO"_s, u"I"_s},
                           {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S"_s},
                           {u"COD_LSTPRC"_s, u"COD_LSTPRC"_s, u"S"_s},
                           {u"PAGTO_OBGT"_s, u"NFE_INDICADOR_PAG"_s, u"S"_s},
                           {u"INTERVALO"_s, u"INTERVALO"_s, u"S"_s}}};

// Several elements are named differently from their columns, such as ESTOQ_INICIAL from ESTOQUE
// and PER_COMISSAO from COMISSAO. TextoSecaoProdutosXml applies this layout after choosing the
// rows; formatting the products with the layout directly skips that choice.
const SecaoXml kProdutos{u"Produtos"_s,
                         u"Produtos"_s,
                         {{u"COD_PROD"_s, u"COD_PROD"_s, u"I"_s},
                          {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S60"_s},
                          {u"UNID"_s, u"UNID"_s, u"S"_s},
                          {u"CLASSE"_s, u"CLASSE"_s, u"I"_s},
                          {u"ESTOQ_INICIAL"_s, u"ESTOQUE"_s, u"I"_s},
                          {u"VLR_VENDA"_s, u"VR_VENDA"_s, u"I"_s},
                          {u"PER_COMISSAO"_s, u"COMISSAO"_s, u"I"_s},
                          {u"OBS"_s, u"OBS"_s, u"S250"_s},
                          {u"PE_UNID"_s, u"PE_UNID"_s, u"S"_s},
                          {u"FATOR_UNID"_s, u"FATORUNID"_s, u"S"_s},
                          {u"FATOR"_s, u"FATOR"_s, u"I"_s},
                          {u"PE_QTD"_s, u"PE_QTD"_s, u"I"_s},
                          {u"UNID_PDR"_s, u"UNID_PDR"_s, u"S"_s},
                          {u"PESO_LIQ"_s, u"PESO_LIQ"_s, u"I"_s},
                          {u"VR_COMPRA"_s, u"VR_COMPRA"_s, u"I"_s},
                          {u"FAT_OBRGMULTUNDSAUX"_s, u"FAT_OBRGMULTUNDSAUX"_s, u"S"_s},
                          {u"NBM"_s, u"NBM"_s, u"S25"_s},
                          {u"PROCODBAR"_s, u"PROCODBAR"_s, u"S25"_s}}};

// Many names differ between the XML and the query here: CODIGO comes from COD_CLI, ATENDIMENTO
// from VISITA, SEQUENCIA from SEQ_ENTREGA. Renaming a column in the customer query means changing
// the second name of the pair and leaving the first, which is what goes into the XML.
const SecaoXml kCliente{u"Cliente"_s,
                        u"Cliente"_s,
                        {{u"CODIGO"_s, u"COD_CLI"_s, u"I"_s},
                         {u"RAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s, u"S"_s},
                         {u"NOME_FANTASIA"_s, u"NOME_FANTASIA"_s, u"S"_s},
                         {u"CNPJ_CPF"_s, u"CNPJ"_s, u"S"_s},
                         {u"IE_RG"_s, u"IE"_s, u"S"_s},
                         {u"COMPLEMENTO"_s, u"COMPLEMENTO"_s, u"S"_s},
                         {u"CEP"_s, u"CEP"_s, u"S"_s},
                         {u"UF"_s, u"UF"_s, u"S"_s},
                         {u"ENDERECO"_s, u"ENDERECO"_s, u"S"_s},
                         {u"NUMERO"_s, u"NUMERO"_s, u"S"_s},
                         {u"BAIRRO"_s, u"BAIRRO"_s, u"S"_s},
                         {u"CIDADE"_s, u"CIDADE"_s, u"S"_s},
                         {u"TELEFONE"_s, u"TELEFONES"_s, u"S"_s},
                         {u"CONTATO"_s, u"CONTATO"_s, u"S"_s},
                         {u"ATIVIDADE"_s, u"ATIVIDADE"_s, u"S"_s},
                         {u"VENDEDOR"_s, u"VENDEDOR"_s, u"I"_s},
                         {u"CPG_APROV_CRED"_s, u"CPG"_s, u"S"_s},
                         {u"ATENDIMENTO"_s, u"VISITA"_s, u"S"_s},
                         {u"SETOR"_s, u"COD_SETOR"_s, u"I"_s},
                         {u"SEQUENCIA"_s, u"SEQ_ENTREGA"_s, u"I"_s},
                         {u"VLR_LIM_CREDITO"_s, u"VLR_LIM_CRED"_s, u"I"_s},
                         {u"DAT_LIM_CRED"_s, u"DAT_LIM_CRED"_s, u"D"_s},
                         {u"QTD_TIT_ABE"_s, u"QTD_TIT_ABE"_s, u"I"_s},
                         {u"QTD_TIT_VEN"_s, u"QTD_TIT_VEN"_s, u"I"_s},
                         {u"ATIVO"_s, u"ATIVO"_s, u"S"_s},
                         {u"COD_LSTPRC"_s, u"COD_LSTPRC"_s, u"S"_s},
                         {u"COD_CPG"_s, u"COD_CPG"_s, u"S"_s},
                         {u"EMAIL"_s, u"EMAIL"_s, u"S"_s},
                         {u"COD_ATIVIDADE"_s, u"COD_ATIVIDADE"_s, u"I"_s},
                         {u"COD_ITN"_s, u"COD_ITN"_s, u"I"_s}}};

const SecaoXml kRoteiroVisitas{u"RoteiroVisitas"_s,
                               u"RoteiroVisitas"_s,
                               {{u"VISITA"_s, u"VISITA"_s, u"S"_s},
                                {u"SEQ_ATEND"_s, u"SEQ_ATEND"_s, u"I"_s},
                                {u"COD_CLI"_s, u"COD_CLI"_s, u"I"_s},
                                {u"RAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s, u"S"_s},
                                {u"NOME_FANTASIA"_s, u"NOME_FANTASIA"_s, u"S"_s}}};

// A section whose elements carry their columns' names.
SecaoXml mesmosNomes(const QString &nome, const QString &linha,
                     const QList<std::pair<QString, QString>> &colunas)
{
    // Starts with no columns and adds one for each pair, using the same text as element and as
    // column. The pairs' order becomes the order of the layout's columns. A column that needs
    // another element name, or an adjustment, must be written as a full layout instead.
    SecaoXml secao{nome, linha, {}};
    for (const auto &[coluna, tipo] : colunas)
        secao.colunas << ColunaXml{coluna, coluna, tipo};
    return secao;
}

// One Windows section: the error text for its write, its layout, the query that feeds it and what
// to do when it is empty. The table below fills these fields by position, so their order matters.
// With omiteVazia true, a read without rows yields no text at all; otherwise the empty row set is
// still formatted as a section.
struct SecaoWindows {
    QString textoErro;
    SecaoXml secao;
    std::function<db::RowSet(db::Database &, const PdaPacoteXml &)> fonte;
    bool omiteVazia = false;
};

// The order of this list is the order in which the sections are written and logged. Building it
// reads nothing: each source is a function run later, one section at a time. The sources capture
// nothing, so whatever a query needs has to come through PdaPacoteXml. A new entry also wants a
// caption in legendaSecaoWindows.
QList<SecaoWindows> secoesSomenteWindows()
{
    // The mix sections use one name for both the section and its rows, so it is given once here.
    const auto dosMix = [](const QString &nome, const QList<std::pair<QString, QString>> &c) {
        return mesmosNomes(nome, nome, c);
    };
    return {
        {u"Erro na geração das Formas de Pagamento"_s,
         {u"FormaPagto"_s,
          u"FormaPagto"_s,
          {{u"COD_FORMA"_s, u"COD_FPG"_s, u"T"_s}, {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S"_s}}},
         [](db::Database &db, const PdaPacoteXml &p) { return SP_ERP_CONS_FPG(db, p.empresa); }},
        {u"Erro na geração do Preço Diferenciado por Cliente"_s,
         mesmosNomes(u"PrecoDif"_s, u"PrecoDif"_s,
                     {{u"COD_CLI"_s, u"T"_s}, {u"COD_PROD"_s, u"T"_s}, {u"VALOR_VENDA"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             // Takes the handheld and not just the company, so two handhelds of a company can
             // receive different prices.
             return ConsultaPrecoDiferenciadoPda(db, p.empresa, p.idPda);
         }},
        {u"Erro na geração dos Motivos de Não Venda"_s,
         {u"MotNVenda"_s,
          u"MotivoNVenda"_s,
          {{u"COD_MOTIVO"_s, u"COD_MOT"_s, u"T"_s}, {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S"_s}}},
         [](db::Database &db, const PdaPacoteXml &p) {
             return SP_PDA_CONS_MOT_NVENDA(db, p.empresa);
         }},
        {u"Erro na geração do Pré-Cadastro de Clientes"_s,
         {u"PreClientes"_s,
          u"PreCliente"_s,
          {{u"CODIGO"_s, u"CODIGO"_s, u"T"_s},
           {u"CNPJ_CPF"_s, u"CNPJ_CPF"_s, u"T"_s},
           {u"AUTORIZADO"_s, u"AUTORIZADO"_s, u"S"_s},
           {u"MOTIVO_N_AUTORIZADO"_s, u"MOTIVO_N_AUTORIZADO"_s, u"S"_s, Ajuste::SemAcentos}}},
         [](db::Database &db, const PdaPacoteXml &p) {
             // The rows must also bring COD_CLI, although the layout doesn't write it:
             // EscreveSecoesSomenteWindowsXml reads it to report which pre-registered customers
             // went out.
             return SP_PDA_CONSPRECADASTRO(db, p.empresa, p.idPda);
         }},
        {u"Erro na geração dos Descontos"_s,
         mesmosNomes(u"Descontos"_s, u"Descontos"_s,
                     {{u"COD_PROD"_s, u"T"_s}, {u"PERC_DESCONTO"_s, u"T"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return SP_PDA_CONSDESCONTOS(db, p.empresa);
         }},
        {u"Erro na geração das Bonificações"_s,
         mesmosNomes(u"Bonificacoes"_s, u"Bonificacoes"_s,
                     {{u"COD_PROD"_s, u"T"_s},
                      {u"MULTIPLOS"_s, u"T"_s},
                      {u"PERC_BONIFICACAO"_s, u"T"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return SP_PDA_CONSBONIFICACOES(db, p.empresa);
         }},
        {u"Erro na geração dos Prazos"_s,
         mesmosNomes(u"Prazos"_s, u"Prazos"_s,
                     {{u"COD_INTERVALO"_s, u"T"_s},
                      {u"TIPODOCTO"_s, u"T"_s},
                      {u"COD_TIPODOCTO_INTEGRACAO"_s, u"T"_s},
                      {u"VALORINICIAL"_s, u"T"_s},
                      {u"VALORFINAL"_s, u"T"_s},
                      {u"PRAZOPAGAMENTO"_s, u"T"_s},
                      {u"COD_PRAZOPAGAMENTO_INTEGRACAO"_s, u"T"_s},
                      {u"PERCDESCONTO"_s, u"T"_s},
                      {u"CODIGOINTEGRACAORY"_s, u"T"_s}}),
         [](db::Database &db, const PdaPacoteXml &) { return SP_PDA_CONSPRAZOS(db); }},
        {u"Erro na geração do Tipo de Movimento com absorção da Verba Comercial"_s,
         mesmosNomes(u"TpMovtoVBCom"_s, u"TpMovtoVBCom"_s,
                     {{u"COD_DIV"_s, u"I"_s},
                      {u"COD_TIPO_OP"_s, u"I"_s},
                      {u"PERC_DEDUCAO"_s, u"I"_s},
                      {u"COD_LSTPRC_AFV"_s, u"S"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             // The entry ends with omiteVazia set, so a seller without such movement types gets no
             // TpMovtoVBCom section in the pack, not an empty one.
             return sales::ConsultaTiposMovtoVerbaPDA(db, p.empresa, p.vendedor, p.idPda);
         },
         true},
        {u"Erro na geração das Metas por Vendedor"_s,
         {u"Meta"_s,
          u"Meta"_s,
          {{u"MES"_s, u"MES_ANO"_s, u"S"_s},
           {u"METAV"_s, u"META_RS"_s, u"P"_s},
           {u"METAQ"_s, u"META_QTD"_s, u"P"_s},
           {u"ACUMVMES"_s, u"ACUMVMES"_s, u"P"_s},
           {u"ACUMQMES"_s, u"ACUMQMES"_s, u"P"_s},
           {u"DIASRESTANTES"_s, u"DIAS_RESTANTES"_s, u"I"_s},
           {u"DIASUTEIS"_s, u"DIAS_UTEIS"_s, u"I"_s},
           {u"OBJETIVOVDIARIO"_s, u"OBJETIVOVDIARIO"_s, u"P"_s},
           {u"OBJETIVOQDIARIO"_s, u"OBJETIVOQDIARIO"_s, u"P"_s},
           {u"DATAPOSICAO"_s, u"DATAPOSICAO"_s, u"D"_s, Ajuste::DezPrimeiros}}},
         [](db::Database &db, const PdaPacoteXml &p) {
             // The month goes as text beside the date itself, both from the same day: 5 March 2024
             // gives "03/2024". Deriving both from hoje keeps them in the same month even if the
             // run passes midnight.
             return SP_PDA_CONSMETAS_VENDEDOR(db, p.empresa, p.vendedor,
                                              p.hoje.toString(u"MM/yyyy"_s), p.hoje);
         }},
        {u"Erro na geração das Configurações de Verba Comercial x Lista de Preços"_s,
         mesmosNomes(u"ConfigVerbaLista"_s, u"ConfigVerbaLista"_s,
                     {{u"COD_LSTPRC"_s, u"S"_s}, {u"REGRA_APLICACAO"_s, u"S"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return ConsultaConfigVerbaListaPda(db, p.empresa);
         }},
        {u"Erro na geração de Mix Ideal Atividade"_s,
         dosMix(u"Mix_Ativ"_s, {{u"COD_MIX_ATIVIDADE"_s, u"I"_s}, {u"COD_ATIV"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return PRC_VD_MIXIDEAL_ATIVIDADE(db, p.empresa);
         }},
        {u"Erro na geração de Mix Ideal Atividade Itens"_s,
         dosMix(u"Mix_Ativ_Itens"_s, {{u"COD_MIX_ATIVIDADE"_s, u"I"_s}, {u"COD_PROD"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return PRC_VD_MIXIDEAL_ATIVIDADE_ITENS(db, p.empresa);
         }},
        {u"Erro na geração de Mix Ideal Livre Promocional"_s,
         dosMix(u"Mix_LivreProm"_s,
                {{u"COD_MIX_LIVRE"_s, u"I"_s},
                 {u"DESCRICAO_MIX_LIVRE"_s, u"S"_s},
                 {u"DATA_INI_VIGENCIA"_s, u"I"_s},
                 {u"DATA_FIM_VIGENCIA"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             // Takes the run's day as well as the company. The items' query below is given the
             // same day, so that both sections are read for the same date and the items can be
             // matched to their mixes by COD_MIX_LIVRE.
             return PRC_VD_MIXIDEAL_LIVREPROMOCIONAL(db, p.empresa, p.hoje);
         }},
        {u"Erro na geração de Mix Ideal Livre Promocional Itens"_s,
         dosMix(u"Mix_LivreProm_Itens"_s, {{u"COD_MIX_LIVRE"_s, u"I"_s}, {u"COD_PROD"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return PRC_VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS(db, p.empresa, p.hoje);
         }},
        {u"Erro na geração de Mix Ideal Cliente"_s,
         dosMix(u"Mix_Cli"_s, {{u"COD_MIX_CLIENTE"_s, u"I"_s}, {u"COD_CLI"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return PRC_VD_MIXIDEAL_CLIENTE(db, p.empresa);
         }},
        {u"Erro na geração de Mix Ideal Cliente Itens"_s,
         dosMix(u"Mix_Cli_Itens"_s, {{u"COD_MIX_CLIENTE"_s, u"I"_s}, {u"COD_PROD"_s, u"I"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             return PRC_VD_MIXIDEAL_CLIENTE_ITENS(db, p.empresa);
         }},
        {u"Erro na geração de Embalagem Produto"_s,
         mesmosNomes(u"EmbalagemProduto"_s, u"EmbalagemProduto"_s,
                     {{u"COD_EMBALAGEM"_s, u"S"_s},
                      {u"COD_PROD"_s, u"I"_s},
                      {u"COD_PROD_INTEGRACAO"_s, u"S"_s},
                      {u"QTD_EMBALAGEM"_s, u"S"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             // Besides the seller, the query is told through prodVincLstPreco how the handheld's
             // products relate to the price lists, so the packages sent depend on that setting
             // too.
             return PRC_AFVC_UNIDADES_EXIB(db, p.empresa, p.vendedor, p.prodVincLstPreco);
         }},
        {u"Erro na geração de Itinerário"_s,
         mesmosNomes(u"Itinerario"_s, u"Itinerario"_s,
                     {{u"COD_ITN"_s, u"I"_s},
                      {u"ITNDES"_s, u"S"_s},
                      {u"DOMINGO"_s, u"S"_s},
                      {u"SEGUNDA"_s, u"S"_s},
                      {u"TERCA"_s, u"S"_s},
                      {u"QUARTA"_s, u"S"_s},
                      {u"QUINTA"_s, u"S"_s},
                      {u"SEXTA"_s, u"S"_s},
                      {u"SABADO"_s, u"S"_s}}),
         [](db::Database &db, const PdaPacoteXml &p) {
             // Read by seller, not by handheld: two handhelds of one seller are given the same
             // arguments here, and so the same itineraries.
             return PRC_PDA_CONSDISTRIB_ITINERARIOS(db, p.empresa, p.vendedor);
         }},
    };
}

// The run's log captions of the Windows sections.
QString legendaSecaoWindows(const QString &nome)
{
    // Keyed by the section's name, not by its row element, which can differ: MotNVenda is the key,
    // while its rows are MotivoNVenda. Built on the first call and kept.
    static const QHash<QString, QString> legendas{
        {u"FormaPagto"_s, u"Formas de Pagamento"_s},
        {u"PrecoDif"_s, u"Preço Diferenciado por Cliente"_s},
        {u"MotNVenda"_s, u"Motivo de Não Venda"_s},
        {u"PreClientes"_s, u"Pré-Cadastro de Clientes"_s},
        {u"Descontos"_s, u"Descontos"_s},
        {u"Bonificacoes"_s, u"Bonificações"_s},
        {u"Prazos"_s, u"Prazos"_s},
        {u"TpMovtoVBCom"_s, u"Tipo de Movimento com Absorção da Verba Comercial"_s},
        {u"Meta"_s, u"Metas"_s},
        {u"ConfigVerbaLista"_s, u"Config. Verba x Lista de Preços"_s},
        {u"Mix_Ativ"_s, u"Mix Ideal Atividade"_s},
        {u"Mix_Ativ_Itens"_s, u"Mix Ideal Atividade Itens"_s},
        {u"Mix_LivreProm"_s, u"Mix Ideal Livre Promocional"_s},
        {u"Mix_LivreProm_Itens"_s, u"Mix Ideal Livre Promocional Itens"_s},
        {u"Mix_Cli"_s, u"Mix Ideal Cliente"_s},
        {u"Mix_Cli_Itens"_s, u"Mix Ideal Cliente Itens"_s},
        {u"EmbalagemProduto"_s, u"Embalagem Produto"_s},
        {u"Itinerario"_s, u"Itinerários"_s}};
    // A section without a caption is logged under its own name, so a forgotten entry shows in the
    // log but stops nothing.
    return legendas.value(nome, nome);
}

// ---------------------------------------------------------------- history

db::RowSet ultimosPedidos(db::Database &db, const PdaPacoteXml &pda)
{
    // Each number of orders has its own routine, so a setting of 3 runs SP_PDA_CONSPEDIDOS_PARAM3.
    // EscreveHistoricoPedidosXml lets just 1 to 8 through; the throw covers any other caller.
    // Widening the range means changing this switch and that test together.
    switch (pda.qtdPedFat) {
    case 1: return SP_PDA_CONSPEDIDOS_PARAM1(db, pda.empresa, pda.vendedor);
    case 2: return SP_PDA_CONSPEDIDOS_PARAM2(db, pda.empresa, pda.vendedor);
    case 3: return SP_PDA_CONSPEDIDOS_PARAM3(db, pda.empresa, pda.vendedor);
    case 4: return SP_PDA_CONSPEDIDOS_PARAM4(db, pda.empresa, pda.vendedor);
    case 5: return SP_PDA_CONSPEDIDOS_PARAM5(db, pda.empresa, pda.vendedor);
    case 6: return SP_PDA_CONSPEDIDOS_PARAM6(db, pda.empresa, pda.vendedor);
    case 7: return SP_PDA_CONSPEDIDOS_PARAM7(db, pda.empresa, pda.vendedor);
    case 8: return SP_PDA_CONSPEDIDOS_PARAM8(db, pda.empresa, pda.vendedor);
    default: throw Error(u"Quantidade de pedidos inválida: %1."_s.arg(pda.qtdPedFat));
    }
}

// The rows' XML of the two history sections, without the section elements. They are kept apart
// because orders are gathered customer by customer, while in the pack all the orders come before
// all the items.
struct TextoHistorico {
    QByteArray pedidos;
    QByteArray itens;
};

// Kind 0: each customer's last orders, and their items read together; the items'
// descriptions read once for them all.
void historicoUltimosPedidos(db::Database &db, const PdaPacoteXml &pda, TextoHistorico &texto,
                             ResultadoHistoricoXml &resultado)
{
    const db::RowSet ultimos = ultimosPedidos(db, pda);
    // Counts the rows of the last-orders read, one for each customer, before those without order
    // codes are skipped.
    resultado.pedidos = int(ultimos.size());
    QList<PedidoGerarPdb> chaves;
    for (qsizetype linha = 0; linha < ultimos.size(); ++linha) {
        // A row carries up to qtdPedFat order codes of one customer. With none there is nothing to
        // ask for, and the order query is never run with an empty list of codes.
        const QList<int> codigos = CodigosUltimosPedidos(ultimos, linha, pda.qtdPedFat);
        if (codigos.isEmpty())
            continue;
        const db::RowSet pedidos = SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(
            db, pda.empresa, ultimos.value(linha, u"COD_CLI"_s).toInt(), codigos);
        // Adds to the text, since each customer brings his own batch of orders; the section
        // element is put around the whole by envolve once the loop is over.
        texto.pedidos += linhasSecaoXml(kPedVenda, pedidos);
        // The key is company, branch and order code as read from the order itself, not the
        // handheld's own values. Gathering the keys here is what allows the items to be read
        // together afterwards, instead of with one query per customer.
        for (qsizetype p = 0; p < pedidos.size(); ++p)
            chaves << PedidoGerarPdb{pedidos.value(p, u"COD_EMP"_s).toInt(),
                                     pedidos.value(p, u"COD_FILIAL"_s).toInt(),
                                     pedidos.value(p, u"COD_PED"_s).toInt()};
    }
    // Every customer's orders' items in one read by slices of their keys, in the orders' order.
    db::RowSet todosItens;
    // The slices share the same columns, so taking them again from each one changes nothing. Their
    // rows are moved out, which is fine because the slices aren't used again. With no keys or no
    // items, the set stays empty and the test below ends the work.
    for (db::RowSet &itens : ItensPedidosGerarPdb(db, chaves)) {
        todosItens.columns = itens.columns;
        todosItens.rows += std::move(itens.rows);
    }
    resultado.itens = int(todosItens.size());
    if (todosItens.isEmpty())
        return;
    // Must come after the slices are joined and before the formatting: it runs once for all the
    // items, and the layout needs the description it adds.
    AcrescentaDescricaoProdutos(db, pda.empresa, todosItens);
    texto.itens = linhasSecaoXml(kPedVendaItem, todosItens);
}

// Kind 1: this month's and last month's orders, and their items at once.
void historicoMesAnteriorAtual(db::Database &db, const PdaPacoteXml &pda, TextoHistorico &texto,
                               ResultadoHistoricoXml &resultado)
{
    const db::RowSet pedidos =
        PRC_AFVC_CONS_HISTPED_MESANTATUAL_MESTRE(db, pda.empresa, pda.vendedor, pda.hoje);
    resultado.pedidos = int(pedidos.size());
    // Without orders the items aren't read, and both texts stay empty with counts of 0. The test
    // also protects the next read, which takes the company from the first order.
    if (pedidos.isEmpty())
        return;
    texto.pedidos = linhasSecaoXml(kPedVenda, pedidos);
    // The items are read by company, seller and day, not by order keys. The seller and the day
    // must be those given to the orders' query above, or the items could belong to orders that
    // aren't in the pack.
    db::RowSet itens = PRC_AFVC_CONS_HISTPED_MESANTATUAL_ITENS(
        db, pedidos.value(0, u"COD_EMP"_s).toInt(), pda.vendedor, pda.hoje);
    AcrescentaDescricaoProdutos(db, pda.empresa, itens);
    texto.itens = linhasSecaoXml(kPedVendaItem, itens);
    resultado.itens = int(itens.size());
}

// Puts the section element around rows already formatted by linhasSecaoXml. It is opened and
// closed even when there are no rows, so a history without orders still has both its sections,
// empty.
QByteArray envolve(const SecaoXml &secao, const QByteArray &linhas)
{
    EscritorXmlTexto escritor;
    escritor.abre(secao.elementoSecao());
    escritor.acrescenta(linhas);
    escritor.fecha(secao.elementoSecao());
    return escritor.tomaTexto();
}

} // namespace

// These give the layouts out by reference, so that callers format with the same definitions as the
// code here. They are constants of the whole program and the references stay valid, but another
// file's static initialiser mustn't use them, as they may not be built yet.
const SecaoXml &SecaoPedVendaXml() { return kPedVenda; }
const SecaoXml &SecaoPedVendaItemXml() { return kPedVendaItem; }
const SecaoXml &SecaoClassesXml() { return kClasses; }
const SecaoXml &SecaoCidadesXml() { return kCidades; }
const SecaoXml &SecaoCondPagtoXml() { return kCondPagto; }
const SecaoXml &SecaoProdutosXml() { return kProdutos; }
const SecaoXml &SecaoClienteXml() { return kCliente; }
const SecaoXml &SecaoRoteiroVisitasXml() { return kRoteiroVisitas; }

// The rule for which products go out lives in LinhasProdutosDistribuidas, which answers with row
// numbers. The chosen rows are copied in the order of those numbers, and the column names with
// them, because the layout finds its values by name. The caller's row set isn't changed.
QByteArray TextoSecaoProdutosXml(const db::RowSet &produtos, const QString &sincProdNegZerado)
{
    db::RowSet distribuidos;
    distribuidos.columns = produtos.columns;
    for (qsizetype i : LinhasProdutosDistribuidas(produtos, sincProdNegZerado))
        distribuidos.rows << produtos.rows.at(i);
    return textoSecaoXml(kProdutos, distribuidos);
}

bool EscreveSecaoComumXml(PacoteXml &pacote, const SecaoXml &secao, const QString &textoErro,
                          const std::function<db::RowSet()> &fonte)
{
    // The source is called inside the function given to escreveSecao, not before it, so a failing
    // query falls under textoErro just as a failing format does. Calling fonte() first and passing
    // its rows in would let the query's error go straight to the caller.
    return pacote.escreveSecao(textoErro, [&] { return textoSecaoXml(secao, fonte()); });
}

ResultadoHistoricoXml EscreveHistoricoPedidosXml(db::Database &db, PacoteXml &pacote,
                                                 const PdaPacoteXml &pda)
{
    ResultadoHistoricoXml resultado;
    // An unset kind becomes -1 and, like any value other than 0 and 1, gives no history: nothing
    // is written, and the result goes back with contadores still at its default.
    const int tipo = pda.tipoHistoricoVendas.value_or(-1);
    if (tipo != 0 && tipo != 1)
        return resultado;
    // Set before the write and left alone if the write fails: it says that the history applies to
    // this handheld, while escrito says whether it went into the pack.
    resultado.contadores = true;
    resultado.escrito = pacote.escreveSecao(u"Erro na geração dos Pedidos"_s, [&] {
        TextoHistorico texto;
        // The readers count into a local result, copied to the outer one after they return. If a
        // query throws halfway, the partial counts are lost with it.
        ResultadoHistoricoXml contagem;
        // Kind 0 with a quantity outside 1 to 8 runs neither reader. A setting of 0, for example,
        // writes the two sections empty with counts of 0, where calling ultimosPedidos would have
        // thrown.
        if (tipo == 1)
            historicoMesAnteriorAtual(db, pda, texto, contagem);
        else if (pda.qtdPedFat >= 1 && pda.qtdPedFat <= 8)
            historicoUltimosPedidos(db, pda, texto, contagem);
        resultado.pedidos = contagem.pedidos;
        resultado.itens = contagem.itens;
        // Orders and items are returned as one text under one error message, with the orders
        // first, so they aren't handed over as two separate writes of which one could fail alone.
        return envolve(kPedVenda, texto.pedidos) + envolve(kPedVendaItem, texto.itens);
    });
    // The counts may already be filled when the write itself fails, as they are set before the
    // text is returned; they go back to 0 so that they never tell of orders that aren't in the
    // pack.
    if (!resultado.escrito)
        resultado.pedidos = resultado.itens = 0;
    return resultado;
}

ResultadoSecoesWindowsXml EscreveSecoesSomenteWindowsXml(db::Database &db, PacoteXml &pacote,
                                                         const PdaPacoteXml &pda)
{
    ResultadoSecoesWindowsXml resultado;
    for (const SecaoWindows &s : secoesSomenteWindows()) {
        // Both are declared anew for each section and filled from inside the function below, so a
        // section that fails leaves nothing behind for the next one. They are read after
        // escreveSecao returns.
        QList<int> preClientes;
        int quantidade = 0;
        const bool escrita = pacote.escreveSecao(s.textoErro, [&] {
            const db::RowSet linhas = s.fonte(db, pda);
            // Counted before the test for an empty section, so the number is right whether or not
            // any text is produced.
            quantidade = int(linhas.size());
            if (s.omiteVazia && linhas.isEmpty())
                return QByteArray();
            // Recognised by the section's name in the table, so renaming it there without changing
            // it here would silently stop the codes from being gathered. The code comes from
            // COD_CLI, not from the CODIGO column that the XML shows.
            if (s.secao.nome == u"PreClientes")
                for (qsizetype i = 0; i < linhas.size(); ++i)
                    preClientes << linhas.value(i, u"COD_CLI"_s).toInt();
            return textoSecaoXml(s.secao, linhas);
        });
        // The customers' codes and the log line are added for a written section alone, so no
        // pre-registered customer is reported as sent when his section failed. A failed section is
        // just counted, without a log line, and the loop goes on with the next one: if 2 of the
        // sections fail, the result has secoesComErro 2 and the log lines of the others.
        if (escrita) {
            resultado.preClientesEnviados += preClientes;
            resultado.log << LinhaLogSecao{legendaSecaoWindows(s.secao.nome), quantidade};
        } else
            ++resultado.secoesComErro;
    }
    return resultado;
}

} // namespace tarvo::salesforce
