#include "purchasing/analise_produtos_dados.h"

#include "framework/app/email_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "purchasing/stock_report_params.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

using T = QMetaType::Type;

const QList<CampoAnaliseProdutos> kCampos{
    {"CAMPO_FIXO", "cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE", "  ", 'T', "CAST(NULL AS VARCHAR(1))"},
    {"COD_PROD", "cxdbpvgrdCodProd", "Código Interno", 'I', "P.COD_PROD"},
    {"DESCRICAO", "cxdbpvgrdDescricao", "Descrição", 'T', "P.DESCRICAO"},
    {"EAN", "cxdbpvgrdEAN", "EAN", 'T', "P.PROCODBAR"},
    {"COD_PROD_ALFA", "cxdbpvgrdCodProdAlfa", "Código Alfanumérico", 'T', "P.COD_PROD_STRING"},
    {"TIPO_ITEM", "cxdbpvgrdTipoItem", "Tipo do Item", 'T', "P.TIPO_ITEM"},
    {"UNID", "cxdbpvgrdUnidade", "Unidade", 'T', "P.UNID"},
    {"ABREV", "cxdbpvgrdAbreviacao", "PRIN-Abreviação", 'T', "P.ABREV"},
    {"MERCADORIA", "cxdbpvgrdMercadoria", "PRIN-Mercadoria", 'T', "G.DESCRICAO"},
    {"FABRICANTE", "cxdbpvgrdFabricante", "PRIN-Fabricante", 'T', "FB.DESCRICAO"},
    {"CLASSE", "cxdbpvgrdClasse", "PRIN-Classe", 'T', "CL.DESCRICAO"},
    {"MARCA", "cxdbpvgrdMarca", "PRIN-Marca", 'T', "MC.DESCRICAO"},
    {"EMBALAGEM", "cxdbpvgrdEmbalagem", "PRIN-Embalagem", 'T', "EB.DESCRICAO"},
    {"TIPO", "cxdbpvgrdTipo", "PRIN-Tipo", 'T', "TP.DESCRICAO"},
    {"CLASS_SIF", "cxdbpvgrdClassSIF", "PRIN-Classe SIF", 'T', "CAST(P.COD_CLASSE_SIF AS VARCHAR(10))"},
    {"PROD_MESTRE", "cxdbpvgrdProdMestre", "PRIN-Produto Mestre", 'I', "P.PROD_MESTRE"},
    {"DESC_PROD_MESTRE", "cxdbpvgrdDescProdMestre", "PRIN-Descrição Produto Mestre", 'T', "PM.DESCRICAO"},
    {"OBS", "cxdbpvgrdObs", "PRIN-Observação", 'T', "P.OBS"},
    {"DT_CADASTRO", "cxdbpvgrdDtCadastro", "PRIN-Data Cadastro", 'D', "P.DT_CADASTRO"},
    {"USUARIO_CADASTRO", "cxdbpvgrdUsuarioCadastro", "PRIN-Usuário Cadastro", 'T', "P.USUARIO_CADASTRO"},
    {"DT_ALT", "cxdbpvgrdDtAlt", "PRIN-Data Alteração", 'D', "P.DT_ALTERA"},
    {"USUARIO_ALT", "cxdbpvgrdUsuarioAlt", "PRIN-Usuário Alteração", 'T', "P.USUARIO"},
    {"SITUACAO", "cxdbpvgrdComSituacao", "COM-Situação", 'T', "CASE WHEN P.INC_ICM = 'S' THEN 'ATIVO' ELSE 'INATIVO' END"},
    {"DT_DESATIVACAO", "cxdbpvgrdComDtDesativacao", "COM-Data Desativação", 'D', "P.DT_DESATIVACAO"},
    {"USUARIO_INATIVACAO", "cxdbpvgrdComUsuarioInativacao", "COM-Usuário Inativação", 'T', "P.USUARIO_INATIVACAO"},
    {"VR_COMPRA", "cxdbpvgrdComVrCompra", "COM-Vr Compra", 'N', "P.VR_COMPRA"},
    {"LUCRO", "cxdbpvgrdComLucro", "COM-Lucro", 'N', "P.LUCRO"},
    {"VR_VENDA", "cxdbpvgrdComVrVenda", "COM-Vr Venda", 'N', "P.VR_VENDA"},
    {"COMISSAO", "cxdbpvgrdComComissao", "COM-Comissão", 'N', "P.COMISSAO"},
    {"COD_FORN_PADRAO", "cxdbpvgrdComCodFornPadrao", "COM-Fornecedor Padrão - Código", 'I', "P.COD_FORN"},
    {"NOME_FANTASIA_FORN_PADRAO", "cxdbpvgrdComFornPadrao", "COM-Fornecedor Padrão", 'T', "FO.FANTASIA"},
    {"COD_AUX", "cxdbpvgrdComCodAux", "COM-Código Auxiliar", 'T', "P.COD_AUX"},
    {"DT_ULT_COMPRA", "cxdbpvgrdComDtUltCompra", "COM-Data Última Compra", 'D', "P.DT_COMPRA"},
    {"LEAD_TIME", "cxdbpvgrdComLeadTime", "COM-Lead Time", 'I', "P.DIAS_ENTREGA"},
    {"GRUPO_ABC", "cxdbpvgrdComGrupoABC", "COM-Grupo ABC", 'T', "P.GRUPO_ABC"},
    {"COD_AUX_RED", "cxdbpvgrdComCodAuxRed", "COM-Código Auxiliar Reduzido", 'T', "P.COD_AUX_RED"},
    {"UNID_PDR_PDA", "cxdbpvgrdComUnidPdrPDA", "COM-Unidade Padrão PDA", 'T', "P.UNID_PDR_PDA"},
    {"PERC_PMC", "cxdbpvgrdComPercPMC", "COM-Preço Máximo ao Consumidor (somente medicamentos)", 'N', "P.PERC_PMC"},
    {"INTEGRADO_ECOMM", "cxdbpvgrdComIntegradoEcomm", "COM-Integrado E-commerce", 'T', "P.INTEGRADO_ECOMM"},
    {"ULT_INT_ECOMM", "cxdbpvgrdComUltIntEcomm", "COM-Última Integração E-commerce", 'D', "P.ULT_INT_ECOMM"},
    {"SETOR_ESTOQUE", "cxdbpvgrdEstSetorEstoque", "EST-Setor de Estoque", 'T', "ST.DESCRICAO"},
    {"SETOR_BALANCA", "cxdbpvgrdEstSetorBalanca", "EST-Setor de Balança", 'T', "LC.DESCRICAO"},
    {"PESO_LIQ", "cxdbpvgrdEstPesoLiq", "EST-Peso Líquido", 'Q', "P.PESO_LIQ"},
    {"PESO_BRUTO", "cxdbpvgrdEstPesoBruto", "EST-Peso Bruto", 'Q', "P.PESO_BRUTO"},
    {"TMP_VIDA", "cxdbpvgrdEstTmpVida", "EST-Tempo de Vida", 'I', "P.TMP_VIDA"},
    {"FIL_COD_DIV", "cxdbpvgrdFilCodDiv", "FIL-Filial", 'I', "FL.COD_FIL"},
    {"FIL_EST_MIN", "cxdbpvgrdFilEstMin", "FIL-Estoque Mínimo", 'Q', "FL.EST_MIN"},
    {"FIL_EST_MAX", "cxdbpvgrdFilEstMax", "FIL-Estoque Máximo", 'Q', "FL.EST_MAX"},
    {"FIL_VR_COMPRA", "cxdbpvgrdFilVrCompra", "FIL-Vr Compra", 'N', "FL.VR_COMPRA"},
    {"FIL_LUCRO", "cxdbpvgrdFilLucro", "FIL-Lucro", 'N', "FL.LUCRO"},
    {"FIL_VR_VENDA", "cxdbpvgrdFilVrVenda", "FIL-Vr Venda", 'N', "FL.VR_VENDA"},
    {"FIL_SITUACAO", "cxdbpvgrdFilSituacao", "FIL-Situação", 'T', "FL.SITUACAO"},
    {"FIL_DT_INATIVACAO", "cxdbpvgrdFilDtInativacao", "FIL-Data Inativação", 'D', "FL.DT_INATIVACAO"},
    {"FIL_USUARIO_INATIVACAO", "cxdbpvgrdFilUsuarioInativacao", "FIL-Usuário Inativação", 'T', "FL.USUARIO_INATIVACAO"},
    {"FIL_ID_DEPTO", "cxdbpvgrdFilIdDepto", "FIL-Departamento - Código", 'I', "FL.ID_DEPTO"},
    {"FIL_DESC_DEPTO", "cxdbpvgrdFilDescDepto", "FIL-Departamento", 'T', "DP.DESCRICAO"},
    {"FIL_ID_SECAO", "cxdbpvgrdFilIdSecao", "FIL-Seção - Código", 'I', "FL.ID_SECAO"},
    {"FIL_DESC_SECAO", "cxdbpvgrdFilDescSecao", "FIL-Seção", 'T', "SC.DESCRICAO"},
    {"FIL_ID_LOCAL", "cxdbpvgrdFilIdCategoria", "FIL-Categoria - Código", 'I', "FL.ID_LOCAL"},
    {"FIL_DESC_LOCAL", "cxdbpvgrdFilCategoria", "FIL-Categoria", 'T', "CT.DESCRICAO"},
    {"FIL_ID_SUBCATEGORIA", "cxdbpvgrdFilIdSubcategoria", "FIL-Subcategoria - Código", 'I', "FL.ID_SUBCATEGORIA"},
    {"FIL_DESC_SUBCATEGORIA", "cxdbpvgrdFilSubcategoria", "FIL-Subcategoria", 'T', "SB.DESCRICAO"},
    {"FIL_DIAS_ENTREGA", "cxdbpvgrdFilDiasEntrega", "FIL-Dias Entrega", 'I', "FL.DIAS_ENTREGA"},
    {"FIL_GRUPO_ABC", "cxdbpvgrdFilGrupoABC", "FIL-Grupo ABC", 'T', "FL.GRUPO_ABC"},
    {"FIL_FATURAMENTO_MEDIO", "cxdbpvgrdFilFaturamentoMedio", "FIL-Faturamento Médio", 'N', "FL.FATURAMENTO_MEDIO"},
    {"FIL_DIAS_ESTOQUE", "cxdbpvgrdFilDiasEstoque", "FIL-Dias Estoque", 'I', "FL.DIAS_ESTOQUE"},
    {"HAB_ECOMM", "cxdbpvgrdFilHabEcomm", "FIL-Habilitado E-commerce", 'T', "FL.HAB_ECOMM"},
    {"UNID_ECOMM", "cxdbpvgrdFilUnidEcomm", "FIL-Unidade E-commerce", 'I', "FL.UNID_ECOMM"},
    {"DESCRICAO_ECOMM", "cxdbpvgrdFilDescricaoEcomm", "FIL-Descrição E-commerce", 'T', "FL.DESCRICAO_ECOMM"},
    {"FATOR_QTD", "cxdbpvgrdArmFatorQtd", "ARM-Fator Quantidade", 'Q', "P.FATOR"},
    {"FATOR_UNID", "cxdbpvgrdArmFatorUnid", "ARM-Fator Unidade", 'T', "P.FATORUN"},
    {"PE_QTD", "cxdbpvgrdArmPeQtd", "ARM-Pré-Embalagem Quantidade", 'Q', "P.PE_QTD"},
    {"PE_UNID", "cxdbpvgrdArmPeUnid", "ARM-Pré-Embalagem Unidade", 'T', "P.PE_UNID"},
    {"PE_EAN", "cxdbpvgrdArmPeEAN", "ARM-Pré-Embalagem EAN", 'T', "P.PROCODBARPE"},
    {"VOLUME_UNID", "cxdbpvgrdArmVolumeUnid", "ARM-Volume Unidade", 'T', "P.VOLUME_UNID"},
    {"VOLUME_BRUTO", "cxdbpvgrdArmVolumeBruto", "ARM-Volume Bruto", 'Q', "P.VOLUME_BRUTO"},
    {"VOLUME_LIQUIDO", "cxdbpvgrdArmVolumeLiquido", "ARM-Volume Líquido", 'Q', "P.VOLUME_LIQUIDO"},
    {"PREFIXO_GTIN", "cxdbpvgrdArmPrefixoGTIN", "ARM-Prefixo GTIN", 'T', "P.PREFIXO_GTIN"},
    {"TEXTO_AUX1", "cxdbpvgrdArmTextoAux1", "ARM-Texto Auxiliar 1", 'T', "P.TEXTO_AUX1"},
    {"TEXTO_AUX2", "cxdbpvgrdArmTextoAux2", "ARM-Texto Auxiliar 2", 'T', "P.TEXTO_AUX2"},
    {"MULT_UNI_COD_BARRAS", "cxdbpvgrdMultUniCodBarras", "MULT_UNI-Código de Barras", 'T', "MU.COD_BARRAS"},
    {"MULT_UNI_FATOR", "cxdbpvgrdMultUniFator", "MULT_UNI-Fator", 'Q', "MU.FATOR"},
    {"MULT_UNI_UNID", "cxdbpvgrdMultUniUnid", "MULT_UNI-Unidade", 'T', "MU.UNID"},
    {"MULT_UNI_TRIB_NFE", "cxdbpvgrdMultUniUnidNFe", "MULT_UNI-Unidade NFe", 'T', "MU.TRIB_NFE"},
    {"MULT_UNI_TIPO_CALC", "cxdbpvgrdMultUniTipoCalc", "MULT_UNI-Tipo Cálculo", 'T', "MU.TIPO_CALC"},
    {"TIPO_INF_FISCAL", "cxdbpvgrdTribTipoInfFiscal", "TRIB-Tipo Informação Fiscal", 'T', "P.TIPO_INF_FISC"},
    {"ORIG_MERC", "cxdbpvgrdTribOrigMerc", "TRIB-Origem Mercadoria", 'T', "P.ORIG_MERC"},
    {"ALIQ_PIS_RESUMIDO", "cxdbpvgrdTribResAliqPIS", "TRIB_RES-Alíquota PIS", 'N', "P.ALIQ_PIS"},
    {"CST_PIS_RESUMIDO", "cxdbpvgrdTribResCSTPIS", "TRIB_RES-CST PIS", 'T', "P.CST_PIS"},
    {"ALIQ_COFINS_RESUMIDO", "cxdbpvgrdTribResAliqCOFINS", "TRIB_RES-Alíquota COFINS", 'N', "P.ALIQ_COFINS"},
    {"CST_COFINS_RESUMIDO", "cxdbpvgrdTribResCSTCOFINS", "TRIB_RES-CST COFINS", 'T', "P.CST_COFINS"},
    {"ALIQ_IPI_RESUMIDO", "cxdbpvgrdTribResAliqIPI", "TRIB_RES-Alíquota IPI", 'N', "P.IPI"},
    {"CST_IPI_RESUMIDO", "cxdbpvgrdTribResCSTIPI", "TRIB_RES-CST IPI", 'T', "P.CST_IPI"},
    {"CEST", "cxdbpvgrdTribResCEST", "TRIB_RES-CEST", 'T', "P.CEST"},
    {"NBM", "cxdbpvgrdTribResNCM", "TRIB_RES-NCM", 'T', "P.NBM"},
    {"EX_NCM", "cxdbpvgrdTribResExNCM", "TRIB_RES-EX NCM", 'T', "P.EX_NCM"},
    {"FCI", "cxdbpvgrdTribResFCI", "TRIB_RES-FCI", 'T', "P.FCI"},
    {"COD_BENEFICIO_FISCAL", "cxdbpvgrdTribResCodBeneficioFiscal", "TRIB_RES-Código Benefício Fiscal", 'T', "P.COD_BENEFICIO_FISCAL"},
    {"VR_MEDIO_ST", "cxdbpvgrdTribResVrMedioST", "TRIB_RES-Vr Médio ST", 'N', "P.VR_MEDIO_ST"},
    {"VR_MEDIO_BASE_ST", "cxdbpvgrdTribResVrMedioBaseST", "TRIB_RES-Vr Médio Base ST", 'N', "P.VR_MEDIO_BASE_ST"},
    {"VR_MEDIO_ICMS", "cxdbpvgrdTribResVrMedioICMS", "TRIB_RES-Vr Médio ICMS", 'N', "P.VR_MEDIO_ICMS"},
    {"TIPO_MERC_ST", "cxdbpvgrdTribResTipoMercST", "TRIB_RES-Tipo Mercadoria ST", 'T', "P.TIPO_MERC_ST"},
    {"COD_ENQUAD_IPI", "cxdbpvgrdTribResCodEnquadIPI", "TRIB_RES-Código Enquadramento IPI", 'T', "P.COD_ENQUAD_IPI"},
    {"COD_NAT_REC", "cxdbpvgrdTribResCodNatRec", "TRIB_RES-Código Natureza Receita", 'T', "P.COD_NAT_REC"},
    {"COD_GENERO_SPED", "cxdbpvgrdTribResCodGeneroSPED", "TRIB_RES-Código Gênero SPED", 'T', "P.COD_GENERO_SPED"},
    {"TRIB_LEI_TRANSP_NFE_RESUMIDO", "cxdbpvgrdTribResLeiTranspNFe", "TRIB_RES-Lei Transparência NFe", 'N', "P.TRIB_LEI_TRANSP_NFE"},
    {"TRIB_LEI_TRANSP_ECF", "cxdbpvgrdTribResLeiTranspECF", "TRIB_RES-Lei Transparência ECF", 'N', "P.TRIB_LEI_TRANSP_ECF"},
    {"ALIQ_ICMS_INTERNA_RESUMIDO", "cxdbpvgrdTribResAliqICMSInterna", "TRIB_RES-Alíquota ICMS Interna", 'N', "P.ALIQ_ICMS_INTERNA"},
    {"PERC_FCP_RESUMIDO", "cxdbpvgrdTribResPercFCP", "TRIB_RES-Percentual FCP", 'C', "P.PERC_FCP"},
    {"ICMS_RESUMIDO", "cxdbpvgrdTribResICMS", "TRIB_RES-ICMS", 'N', "P.ICMS"},
    {"BASEICMS_RESUMIDO", "cxdbpvgrdTribResBaseICMS", "TRIB_RES-Base ICMS", 'N', "P.BASEICMS"},
    {"IVA_ST_RESUMIDO", "cxdbpvgrdTribResIVAST", "TRIB_RES-IVA ST", 'N', "P.IVA_ST"},
    {"COD_FISCAL_RESUMIDO", "cxdbpvgrdTribResCodFiscal", "TRIB_RES-Código Fiscal", 'I', "P.COD_FISCAL"},
    {"DESCRICAO_FISCAL_RESUMIDO", "cxdbpvgrdTribResDescricaoFiscal", "TRIB_RES-Descrição Fiscal", 'T', "CAST(NULL AS VARCHAR(250))"},
    {"CST_ICMS_RESUMIDO", "cxdbpvgrdTribResCSTICMS", "TRIB_RES-CST ICMS", 'T', "P.SITTRIBUT"},
    {"CFOP_AUX_RESUMIDO", "cxdbpvgrdTribResCFOPAux", "TRIB_RES-CFOP Auxiliar", 'T', "CAST(NULL AS VARCHAR(10))"},
    {"CFOP_DET", "cxdbpvgrdTribDetCFOP", "TRIB_DET-CFOP", 'T', "TD.CFOP"},
    {"UF_DET", "cxdbpvgrdTribDetUF", "TRIB_DET-UF", 'T', "TD.UF"},
    {"ALIQ_ICMS_DET", "cxdbpvgrdTribDetAliqICMS", "TRIB_DET-Alíquota ICMS", 'N', "TD.ALIQ_ICMS"},
    {"RED_BC_ICMS_DET", "cxdbpvgrdTribDetRedBcICMS", "TRIB_DET-Redução BC ICMS", 'N', "TD.RED_BC_ICMS"},
    {"COD_FISCAL_DET", "cxdbpvgrdTribDetCodFiscal", "TRIB_DET-Código Fiscal", 'I', "TD.COD_FISCAL"},
    {"DESCRICAO_FISCAL_DET", "cxdbpvgrdTribDetDescricaoFiscal", "TRIB_DET-Descrição Fiscal", 'T', "CAST(NULL AS VARCHAR(250))"},
    {"CST_ICMS_DET", "cxdbpvgrdTribDetCSTICMS", "TRIB_DET-CST ICMS", 'T', "CAST(NULL AS VARCHAR(3))"},
    {"CFOP_AUX_DET", "cxdbpvgrdTribDetCFOPAux", "TRIB_DET-CFOP Auxiliar", 'T', "CAST(NULL AS VARCHAR(10))"},
    {"MVA_DET", "cxdbpvgrdTribDetMVA", "TRIB_DET-MVA", 'N', "TD.ST_PERC_MVA"},
    {"ALIQ_ICMS_ST_DET", "cxdbpvgrdTribDetAliqICMSST", "TRIB_DET-Alíquota ICMS ST", 'N', "TD.ST_ALIQ_ICMS_INTERNA"},
    {"IVA_ST_DET", "cxdbpvgrdTribDetIVAST", "TRIB_DET-IVA ST", 'N', "TD.IVA_ST"},
    {"CARGA_MEDIA_ST", "cxdbpvgrdTribDetCargaMediaST", "TRIB_DET-Carga Média ST", 'N', "TD.CARGA_MEDIA_ST"},
    {"RED_BC_ICMS_ST_DET", "cxdbpvgrdTribDetRedBcICMSST", "TRIB_DET-Redução BC ICMS ST", 'N', "TD.ST_RED_BC_ICMS_INTERNA"},
    {"PERC_DIFER_ICMS_DET", "cxdbpvgrdTribDetPercDiferICMS", "TRIB_DET-Percentual Diferimento ICMS", 'N', "TD.PERC_DIFER_ICMS"},
    {"CST_PIS_DET", "cxdbpvgrdTribDetCSTPIS", "TRIB_DET-CST PIS", 'T', "TD.CST_PIS"},
    {"ALIQ_PIS_DET", "cxdbpvgrdTribDetAliqPIS", "TRIB_DET-Alíquota PIS", 'N', "TD.ALIQ_PIS"},
    {"CST_COFINS_DET", "cxdbpvgrdTribDetCSTCOFINS", "TRIB_DET-CST COFINS", 'T', "TD.CST_COFINS"},
    {"ALIQ_COFINS_DET", "cxdbpvgrdTribDetAliqCOFINS", "TRIB_DET-Alíquota COFINS", 'N', "TD.ALIQ_COFINS"},
    {"ALIQ_IPI_DET", "cxdbpvgrdTribDetAliqIPI", "TRIB_DET-Alíquota IPI", 'N', "TD.ALIQ_IPI"},
    {"CST_IPI_DET", "cxdbpvgrdTribDetCSTIPI", "TRIB_DET-CST IPI", 'T', "TD.CST_IPI"},
    {"COD_ENQUAD_IPI_DET", "cxdbpvgrdTribDetCodEnquadIPI", "TRIB_DET-Código Enquadramento IPI", 'T', "TD.COD_ENQUAD_IPI"},
    {"TRIB_LEI_TRANSP_NFE_DET", "cxdbpvgrdTribDetLeiTranspNFe", "TRIB_DET-Lei Transparência NFe", 'N', "TD.TRIB_LEI_TRANSP_NFE"},
    {"ORIGEM_MERC_DET", "cxdbpvgrdTribDetOrigemMerc", "TRIB_DET-Origem Mercadoria", 'T', "TD.ORIGEM_MERC"},
    {"UNID_TRIB_DET", "cxdbpvgrdTribDetUnidTrib", "TRIB_DET-Unidade Tributável", 'T', "TD.UNID_TRIB"},
    {"EAN_TRIB_DET", "cxdbpvgrdTribDetEANTrib", "TRIB_DET-EAN Tributável", 'T', "TD.PROCODBAR_TRIB"},
    {"MOD_BC_ICMS_DET", "cxdbpvgrdTribDetModBcICMS", "TRIB_DET-Modalidade BC ICMS", 'T', "TD.MOD_BC_ICMS"},
    {"MOD_BC_ICMS_ST_DET", "cxdbpvgrdTribDetModBcICMSST", "TRIB_DET-Modalidade BC ICMS ST", 'T', "TD.MOD_BC_ICMS_ST"},
    {"FATOR_QTD_TRIB_DET", "cxdbpvgrdTribDetFatorQtdTrib", "TRIB_DET-Fator Quantidade Tributável", 'Q', "TD.FATOR_QTD_TRIB"},
    {"VLR_PAUTA_IPI_DET", "cxdbpvgrdTribDetVlrPautaIPI", "TRIB_DET-Vr Pauta IPI", 'N', "TD.VLR_PAUTA_IPI"},
    {"ALIQ_ICMS_INTERNA_DET", "cxdbpvgrdTribDetAliqICMSInterna", "TRIB_DET-Alíquota ICMS Interna", 'N', "TD.ALIQ_ICMS_INTERNA"},
    {"PERC_FCP_DET", "cxdbpvgrdTribDetPercFCP", "TRIB_DET-Percentual FCP", 'C', "TD.PERC_FCP"},
    {"VLR_PAUTA_ICMS_INTERNA_DET", "cxdbpvgrdTribDetVlrPautaICMSInterna", "TRIB_DET-Vr Pauta ICMS Interna", 'N', "TD.VLR_PAUTA_ICMS_INTERNA"},
    {"VLR_PAUTA_ICMS_ST_TRIB", "cxdbpvgrdTribDetVlrPautaICMSST", "TRIB_DET-Vr Pauta ICMS ST", 'N', "TD.VLR_PAUTA_ICMS_ST"},
    {"ALIQ_ICMS_EFETIVO_DET", "cxdbpvgrdTribDetAliqICMSEfetivo", "TRIB_DET-Alíquota ICMS Efetivo", 'C', "TD.ALIQ_ICMS_EFETIVO"},
    {"RED_BC_ICMS_EFETIVO_DET", "cxdbpvgrdTribDetRedBcICMSEfetivo", "TRIB_DET-Redução BC ICMS Efetivo", 'N', "TD.RED_BC_ICMS_EFETIVO"},
    {"COD_CONTA_CONTABIL_DET", "cxdbpvgrdTribDetCodContaContabil", "TRIB_DET-Conta Contábil", 'T', "TD.COD_CONTA_CONTABIL"},
    {"COD_BENEFICIO_FISCAL_DET", "cxdbpvgrdTribDetCodBeneficioFiscal", "TRIB_DET-Código Benefício Fiscal", 'T', "TD.COD_BENEFICIO_FISCAL"},
    {"COD_CTCONT_ENT", "cxdbpvgrdContCtContEnt", "CONT-Conta Entrada", 'T', "P.COD_CTCONT_ENT"},
    {"COD_CTCONT_SAIDA", "cxdbpvgrdContCtContSaida", "CONT-Conta Saída", 'T', "P.COD_CTCONT_SAIDA"},
    {"COD_CTCONT_PIS", "cxdbpvgrdContCtContPIS", "CONT-Conta PIS", 'T', "P.COD_CTCONT_PIS"},
    {"COD_CTCONT_COFINS", "cxdbpvgrdContCtContCOFINS", "CONT-Conta COFINS", 'T', "P.COD_CTCONT_COFINS"},
    {"COD_CTCONT_INVENTARIO", "cxdbpvgrdContCtContInventario", "CONT-Conta Inventário", 'T', "P.COD_CTCONT_INVENTARIO"},
    {"FAT_OBRGMULTUNDSAUX", "cxdbpvgrdFatObrgMultUndsAux", "FAT-Obriga Múltiplo Unidades Auxiliares", 'T', "P.FAT_OBRGMULTUNDSAUX"},
    {"HAB_CONF_MULT_QTD", "cxdbpvgrdFatHabConfMultQtd", "FAT-Confere Múltiplo Quantidade", 'T', "P.HAB_CONF_MULT_QTD"},
    {"PERC_TOLERANCIA_FC", "cxdbpvgrdFatPercToleranciaFC", "FAT-Percentual Tolerância FC", 'N', "P.PERC_TOLERANCIA_FC"},
    {"PERC_TOLERANCIA_MAX", "cxdbpvgrdCodebarPercToleranciaMax", "CODEBAR-Percentual Tolerância Máxima", 'N', "P.PERC_TOLERANCIA_MAX"},
    {"PESO_EMBALAGEM", "cxdbpvgrdCodebarPesoEmbalagem", "CODEBAR-Peso Embalagem", 'Q', "P.PESO_EMBALAGEM"},
    {"COD_ETIQUETA_CODEBAR_UF", "cxdbpvgrdCodebarCodEtiquetaUF", "CODEBAR-Etiqueta UF - Código", 'I', "P.COD_ETIQUETA_CODEBAR_UF"},
    {"ETIQUETA_UF", "cxdbpvgrdCodebarEtiquetaUF", "CODEBAR-Etiqueta UF", 'T', "CAST(NULL AS VARCHAR(40))"},
    {"COD_ETIQUETA_CODEBAR_UA", "cxdbpvgrdCodebarCodEtiquetaUA", "CODEBAR-Etiqueta UA - Código", 'I', "P.COD_ETIQUETA_CODEBAR_UA"},
    {"ETIQUETA_UA", "cxdbpvgrdCodebarEtiquetaUA", "CODEBAR-Etiqueta UA", 'T', "CAST(NULL AS VARCHAR(40))"},
    {"TIPO_LOTE_DANFE", "cxdbpvgrdCodebarTipoLoteDanfe", "CODEBAR-Tipo Lote DANFE", 'T', "P.TIPO_LOTE_DANFE"},
};

QString maskOf(char tipo)
{
    switch (tipo) {
    case 'N':
        return QStringLiteral("#,0.00;-#,0.00");
    case 'Q':
        return QStringLiteral("#,0.000;-#,0.000");
    case 'C':
        return QStringLiteral("#,0.0000;-#,0.0000");
    default:
        return QString();
    }
}

// The groups whose columns come from a joined table that only its flag brings in.
bool pertenceA(const char *origem, const char *alias)
{
    return QString::fromLatin1(origem).startsWith(QString::fromLatin1(alias));
}

// The product's default supplier, joined by its code with the company an expression on both
// sides (columnLeadingNoIndex). Plain, a catalogue never analysed looks like a few products and
// PostgreSQL matched every product against all of the company's suppliers; with the supplier's
// side alone an expression, the bound company reaches the register as a constant priced at one
// row in 200; read by a subquery, each product's probe made the plan dear enough to be compiled
// (JIT) when analysed. Both sides: the register by its code's index, priced right in both states.
QString supplierJoin(const db::Database &db)
{
    return QStringLiteral(" LEFT JOIN TFORNECEDOR FO ON ") +
           db::columnLeadingNoIndex(db, QStringLiteral("FO.COD_EMP")) + QStringLiteral(" = ") +
           db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")) +
           QStringLiteral(" AND FO.COD_FORN = P.COD_FORN");
}

QVariant typed(const QVariant &v, char tipo)
{
    if (v.isNull())
        return QVariant();
    switch (tipo) {
    case 'I':
        return v.toLongLong();
    case 'D':
        return v.toDateTime();
    case 'N':
    case 'Q':
    case 'C':
        return v.toDouble();
    default:
        return v.toString().trimmed();
    }
}

} // namespace

db::RowSet PRC_ERP_ANALISE_PRODUTOS(db::Database &db, const PRC_ERP_ANALISE_PRODUTOS_Args &args)
{
    const int company = args.PCOD_EMP;
    const QString situation = args.PSITUACAO.trimmed().toUpper();
    if (situation != QLatin1String("S") && situation != QLatin1String("N") &&
        situation != QLatin1String("T"))
        throw Error(QStringLiteral("Situação inválida (@PSITUACAO): ") + situation);
    const bool tax =
        FlagParametroRelatorio(QStringLiteral("PEXIBE_TRIB_DET"), args.PEXIBE_TRIB_DET);
    const bool branch =
        FlagParametroRelatorio(QStringLiteral("PEXIBE_DADOS_FILIAL"), args.PEXIBE_DADOS_FILIAL);
    const bool units =
        FlagParametroRelatorio(QStringLiteral("PEXIBE_MULTI_UNID"), args.PEXIBE_MULTI_UNID);

    QStringList select;
    for (const CampoAnaliseProdutos &c : kCampos) {
        const bool off = (!branch && (pertenceA(c.origem, "FL.") || pertenceA(c.origem, "DP.") ||
                                      pertenceA(c.origem, "SC.") || pertenceA(c.origem, "CT.") ||
                                      pertenceA(c.origem, "SB."))) ||
                         (!units && pertenceA(c.origem, "MU.")) ||
                         (!tax && pertenceA(c.origem, "TD."));
        const QString origem = QString::fromUtf8(c.origem);
        select.append((off ? QStringLiteral("NULL") : origem) + QStringLiteral(" AS ") +
                      QString::fromLatin1(c.coluna));
    }
    // The master product, the branch rows and the tax lines take the company from the product's
    // row as an expression: bound to the company itself, a database never analysed reads the
    // company's rows of them again for each product instead of looking each up by its key.
    QString sql =
        QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
        QStringLiteral(
            " FROM CE_PRODUTOS P"
            " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO"
            " LEFT JOIN CE_FABRICANTE FB ON FB.COD_EMP = P.COD_EMP AND FB.COD_FABRIC = P.FABRICANTE"
            " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"
            " LEFT JOIN CE_MARCAS MC ON MC.COD_EMP = P.COD_EMP AND MC.COD_MARCAS = P.MARCA"
            " LEFT JOIN CE_EMBALAGEM EB ON EB.COD_EMP = P.COD_EMP AND EB.COD_EMB = P.COD_EMB"
            " LEFT JOIN CE_TIPOS TP ON TP.COD_EMP = P.COD_EMP AND TP.COD_TIPO = P.COD_TIPO"
            " LEFT JOIN CE_PRODUTOS PM ON PM.COD_EMP = P.COD_EMP + 0 AND PM.COD_PROD = P.PROD_MESTRE"
            " LEFT JOIN CE_SETORESTOQUE ST ON ST.COD_EMP = P.COD_EMP AND ST.COD_SET = P.COD_SET"
            " LEFT JOIN CE_LOCAL LC ON LC.COD_EMP = P.COD_EMP AND LC.COD_LOCAL = P.LOCALIZA") +
        supplierJoin(db);
    if (branch)
        sql += QStringLiteral(
            " LEFT JOIN CE_PRODUTOS_FILIAL FL ON FL.COD_EMP = P.COD_EMP + 0"
            " AND FL.COD_PROD = P.COD_PROD"
            " LEFT JOIN CC_DEPTOS DP ON DP.COD_EMP = FL.COD_EMP AND DP.ID_DEPTO = FL.ID_DEPTO"
            " LEFT JOIN CC_SECAO SC ON SC.COD_EMP = FL.COD_EMP AND SC.ID_SECAO = FL.ID_SECAO"
            " LEFT JOIN CC_LOCAL CT ON CT.COD_EMP = FL.COD_EMP AND CT.ID_LOCAL = FL.ID_LOCAL"
            " LEFT JOIN CC_SUBCATEGORIA SB ON SB.COD_EMP = FL.COD_EMP AND SB.ID_SUBCATEGORIA ="
            " FL.ID_SUBCATEGORIA");
    if (units)
        sql += QStringLiteral(" LEFT JOIN CE_PRODUTOS_COD_BARRAS MU ON MU.COD_EMP = P.COD_EMP AND "
                              "MU.COD_PROD = P.COD_PROD");
    if (tax)
        sql += QStringLiteral(" LEFT JOIN CE_PRODUTOS_TRIB TD ON TD.COD_EMP = P.COD_EMP + 0 AND "
                              "TD.COD_PROD = P.COD_PROD");
    QVariantList params{company};
    sql += QStringLiteral(" WHERE P.COD_EMP = ?");
    if (situation == QLatin1String("S"))
        sql += QStringLiteral(" AND P.INC_ICM = 'S'");
    else if (situation == QLatin1String("N"))
        sql += QStringLiteral(" AND (P.INC_ICM IS NULL OR P.INC_ICM <> 'S')");
    sql += QStringLiteral(" ORDER BY P.COD_PROD");
    if (branch)
        sql += QStringLiteral(", FL.COD_FIL");
    if (units)
        sql += QStringLiteral(", MU.COD_BARRAS");
    if (tax)
        sql += QStringLiteral(", TD.CFOP, TD.UF");

    db::RowSet rows;
    for (const CampoAnaliseProdutos &c : kCampos)
        rows.columns.append(QString::fromLatin1(c.coluna));
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        QVariantList row;
        row.reserve(kCampos.size());
        for (int i = 0; i < kCampos.size(); ++i)
            row.append(typed(q.value(i), kCampos[i].tipo));
        rows.rows.append(row);
    }
    return rows;
}

namespace {

QString sn(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

const QList<CampoAnaliseProdutos> &CamposAnaliseProdutos()
{
    return kCampos;
}

report::PivotModel ModeloAnaliseProdutos()
{
    QList<report::PivotField> fields;
    for (const CampoAnaliseProdutos &c : kCampos) {
        report::PivotField f;
        f.id = QString::fromLatin1(c.id);
        f.column = QString::fromLatin1(c.coluna);
        f.caption = QString::fromUtf8(c.titulo);
        f.mask = maskOf(c.tipo);
        f.control = f.column == QLatin1String("CAMPO_FIXO");
        fields.append(f);
    }
    report::PivotModel m(fields);
    m.resetToFilters();
    return m;
}

db::RowSet ExecutaAnaliseProdutos(db::Database &db, int empresa, const FiltrosAnaliseProdutos &f)
{
    static const char *situacoes[] = {"S", "N", "T"};
    return PRC_ERP_ANALISE_PRODUTOS(
        db, {.PCOD_EMP = empresa,
             .PSITUACAO = QString::fromLatin1(situacoes[std::clamp(f.situacao, 0, 2)]),
             .PEXIBE_TRIB_DET = sn(f.tributacaoDetalhada),
             .PEXIBE_DADOS_FILIAL = sn(f.dadosFilial),
             .PEXIBE_MULTI_UNID = sn(f.multiplasUnidades)});
}

QString ArquivoAnaliseProdutos()
{
    return QDir::homePath() + QStringLiteral("/Relatorios_Produtos/Analise_Produtos.xlsx");
}

void ExportaAnaliseProdutos(const report::PivotModel &modelo, const db::RowSet &linhas,
                            const QString &arquivo)
{
    const report::PivotTable t = buildPivotTable(modelo, linhas.columns, linhas.rows);
    XlsxWriter w(QStringLiteral("Analise_Produtos"));
    for (int c = 0; c < t.headers.size(); ++c)
        w.set(1, c + 1, t.headers[c], true);
    for (int r = 0; r < t.rows.size(); ++r) {
        const QVariantList &row = t.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row[c];
            w.set(r + 2, c + 1, v.typeId() == QMetaType::QDateTime
                                    ? QVariant(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
                                    : v);
        }
    }
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        throw Error(QStringLiteral("Não foi possível criar a pasta ") +
                    QFileInfo(arquivo).absolutePath());
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw Error(QStringLiteral("Não foi possível substituir ") + arquivo);
    w.save(arquivo);
}

ResultadoEnvioAnalise EnviaAnaliseProdutosEmail(db::Database &db, int empresa, int usuario,
                                                const report::PivotModel &modelo,
                                                const db::RowSet &linhas,
                                                const EnvioAnaliseProdutos &envio,
                                                const QString &arquivo,
                                                const EmailOptions &opcoes)
{
    ResultadoEnvioAnalise out;
    const QString naoEnviado = QStringLiteral("E-mail não enviado!!");
    try {
        ExportaAnaliseProdutos(modelo, linhas, arquivo);
    } catch (const std::exception &e) {
        out.mensagem = QStringLiteral("Não foi possível criar o arquivo Excel com o grid de "
                                      "análises!\rMsg Orig:") +
                       QString::fromUtf8(e.what()) +
                       QStringLiteral("\rEntre em contato com o suporte técnico!");
        out.tipo = QStringLiteral("E");
        out.status = naoEnviado;
        return out;
    }
    out.arquivo = arquivo;
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, empresa, usuario);
    if (!conta.completa()) {
        out.mensagem = QStringLiteral("Verifique os parâmetros de e-mail no cadastro de usuários!");
        out.tipo = QStringLiteral("I");
        out.status = naoEnviado;
        return out;
    }
    app::EmailDoUsuario email;
    email.remetente = envio.remetenteNome;
    email.assunto = envio.assunto;
    email.corpo = envio.mensagem + QStringLiteral("\r\r") +
                  QStringLiteral("Enviado pela Central do Produto - ERP Tarvo");
    email.destinatarios = envio.destinatarios.trimmed();
    email.anexos = arquivo;
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, empresa, usuario, conta, email, erro, opcoes);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!erro.isEmpty()) {
        out.mensagem = QStringLiteral("Problemas no processo de envio do e-mail!\r") + erro +
                       QStringLiteral("\rFalha ao realizar envio, tente novamente!");
        out.tipo = QStringLiteral("E");
        out.status = naoEnviado;
        return out;
    }
    if (!QFile::remove(arquivo)) {
        out.mensagem = QStringLiteral("Erro ao tentar excluir arquivo excel enviado por e-mail "
                                      "salvo na pasta ") +
                       QFileInfo(arquivo).absolutePath() + QStringLiteral(" !");
        out.tipo = QStringLiteral("E");
        out.enviado = true;
        return out;
    }
    out.enviado = true;
    out.arquivo.clear();
    out.mensagem = QStringLiteral("E-mail enviado com sucesso!");
    out.tipo = QStringLiteral("I");
    return out;
}

} // namespace tarvo::purchasing
