-- Sales parameters, one row.
CREATE TABLE VD_PARAMETRO (
  -- Order save: split and release-type variants, volumes from the box and pallet text.
  HAB_SEPARAUTOMAT CHAR(1),
  HABDESAB_TIPO_LIBERACAO CHAR(1),
  CALCAUTVOLUME_CXAPALET CHAR(1),
  -- Order items: duplicate question, inactive products sold as cancelled, stock release scope, item
  -- limit of an altered order, typed price picks its list, customer discount on any price, reasons.
  VERIF_PROD_DUPL CHAR(1),
  ITEM_INATIVO_VENDE_CANCEL CHAR(1),
  TIPO_DESBLOQ_PED_ESTOQUE_ZERADO INTEGER,
  QTD_ITEM_PED INTEGER,
  PED3_TODASUNIDS CHAR(1),
  HAB_PESO_POR_VOLUME CHAR(1),
  -- Weighed boxes: "S" every item needs boxes, "N" products sold in multiples get standard ones.
  VALIDA_VOLUME_PESO_PADRAO CHAR(1),
  -- Handheld terms count only with the interval of the customer's own term.
  CPG_INTERVALO CHAR(1),
  HAB_PESQ_VLRVDA_PROD_LSTPRC CHAR(1),
  HABVISVLRVENDA_SEPAUT CHAR(1),
  HABDESCVRSDIF CHAR(1),
  HABDESAB_OBRIGMOTIVODIVERG CHAR(1),
  HABDESAB_OBRIGMOTIVOCANCEL CHAR(1),
  -- Order entry variants: the order expense (fixed freight), a term the user may change, the
  -- ICMS of the item detail, package and factor sums, the customer's negotiated price by factor,
  -- the driver lock of variant 4, prices authorised by the commercial allowance, stock lowered at
  -- the branch of the sale, the order window shown modally.
  HAB_DESP_PEDVENDA CHAR(1),
  HABDESABALTCONDPAGTO CHAR(1),
  HABDESABICMSDETPEDVEN CHAR(1),
  CALCULA_PE_FATOR_PED_VENDA CHAR(1),
  DEFINE_VR_NEG_CLI_FATOR_CONV CHAR(1),
  BLOQUEIA_MOTORISTA_PED4 CHAR(1),
  HABPRCAUTORIZADO_PORVBCOMERCIAL CHAR(1),
  HAB_BXEST_FIL_POR_VDA CHAR(1),
  ABE_PED_SHOWMODAL CHAR(1),
  -- Order credit rules: '1' every order, '0' new orders, '2' existing orders; 'S' a supervisor
  -- may release a refused customer; 'S' the order branch comes from the customer's itinerary.
  HAB_REGRAS_PEDIDO CHAR(1),
  HAB_DESB_PED_CRED CHAR(1),
  FILIAL_ITINERARIO CHAR(1),
  TIPO_IMP_FATPDRE_PED3 INTEGER,
  CALC_PE_CONVEXATA CHAR(1),
  CALC_ST_PEDIDO_VENDA CHAR(1),
  CONTROLA_TRANSACAO_MOV_EST CHAR(1),
  DESC_LIVRE_PROD_PEDVENDA CHAR(1),
  QTD_DIG_PROD_ETIQ_PADARIA INTEGER,
  TIPO_PESQ_PROD INTEGER,
  PERC_LUCRO_MIN_PED NUMERIC(9,2),
  QTDVIASIMPGRAFPED INTEGER,
  -- Order print layout code ("04" graphic, one copy per page; "18" graphic, two per sheet...).
  TIPO_IMP_PED_VDA VARCHAR(2),
  -- Text order layouts: item lines of layout 02, items per page and the blank lines at a page
  -- break (paged when 1 or more), blank lines before and 'S' a form feed after layout 02, its
  -- commercial message, 'S' the address complement, 'S' the payment terms' correction index,
  -- copies of layout 10, 'S' the margin code on the signature line.
  QTD_ITEM_NPAGINA INTEGER,
  SALTAR_LIN_QUEBRA_NPAGINA INTEGER,
  SALLINIMPPEDUMAVIA INTEGER,
  SALPAGFIMIMPPEDUMAVIA CHAR(1),
  MEN_COM VARCHAR(40),
  IMP_COMP_CLI CHAR(1),
  HAB_INDICE_CORRECAO_IMP_PED_VDA CHAR(1),
  QTD_IMP INTEGER,
  HABIMPLUCROPEDVEN CHAR(1),
  -- Printing orders by range or from the list: 'S' finalised orders only; 1 the list's orders
  -- by city and customer.
  IMP_APENAS_PEDIDO_FINALIZ CHAR(1),
  ORDEM_IMP_PEDIDO INTEGER,
  -- Product lookup: "S" lists inactive products too; "S" shows the lookup's price-list tab.
  PROD_ATI_INA_PED_VEN CHAR(1),
  EXIBE_LSTPRECO_CONSPROD CHAR(1),
  -- Logo file printed on the customer registration sheet.
  PATH_LOGOTIPO_IMP VARCHAR(255),
  -- Order print: 'S'/'N' quantity mask (else the layout's default); 'S'/'N' print after
  -- finalising (else only orders outside a keying batch); item order 0 stock sector +
  -- description, 1 class + description, 2 keying order, 3 description.
  IMP_MSK_QTD CHAR(1),
  IMPPEDVENFIN CHAR(1),
  TIPO_ORD_IMPITPEDVEN INTEGER,
  -- "S": a batch holding open, picking or in-process orders cannot be closed.
  VALIDA_PED_ABERTO_FEC_LOTE CHAR(1),
  -- "S": the order commission follows its profit margin.
  HAB_NEGOCCMS_VDRMRGLUCRO CHAR(1),
  -- "S": invoicing an order settles the balance of its bar-code labels.
  HAB_BAIXASLD_ETIQCODEBAR_VIAFAT CHAR(1),
  -- Finalisation: "S" dates the order on the server's day when it is finalised ("N" in
  -- ALTERA_DATA_FATURAMENTO: only at its first finalisation); "S" with ORIGEM_CFOP_NF "M"
  -- rewrites the items' taxes; commission by seller and product ("S"), by discount ("S",
  -- TIPO_DESC_NEGOCCMS_VDRDESC 0 over the unit price, else over the list price); a bonus order
  -- voids the discount commission (HAB_TIPO_BONIFICACAO >= 1); FLAG_CUSTO 1 costs items at the
  -- purchase price; "S" makes every item leave the order's branch stock.
  HAB_DATA_FATURAMENTO CHAR(1),
  ALTERA_DATA_FATURAMENTO CHAR(1),
  EXIBE_TRIBUTOS_IMP_PED_VDA CHAR(1),
  HAB_NEGOCCMS_VDRPRO CHAR(1),
  HAB_NEGOCCMS_VDRDESC CHAR(1),
  -- Commission of a return order's items: "P" the product's, "V" the seller's.
  TIPOCOMISSAO CHAR(1),
  TIPO_DESC_NEGOCCMS_VDRDESC INTEGER,
  HAB_TIPO_BONIFICACAO INTEGER,
  FLAG_CUSTO INTEGER,
  FIL_MESTRE_BX_ITENSPED CHAR(1),
  -- Order entry window: "S" digitation batches; variant of the window; "S" the seller can be
  -- changed; not "N" enables sale/return/exchange; "S" total discount button and off-list
  -- discount release.
  HABLOTDIG CHAR(1),
  TIPOFORMPED VARCHAR(2),
  HABALTVENDEDORVDA CHAR(1),
  HABTRCDEV CHAR(1),
  HAB_DESCONTO_TOTAL CHAR(1),
  PERMITE_DESC_FORA_LISTA CHAR(1),
  -- Supervisor releases: 'S' lets the stock, customer, minimum-value and delivery-date
  -- dialogs release. The release passwords are Argon2id hashes (never the password itself);
  -- an empty one never matches.
  BLOQ_PED_ESTQ_ZER CHAR(1),
  BLOQ_PED_VLR_MIN CHAR(1),
  BLOQ_DT_ENTREGA CHAR(1),
  SEN_DESB_CLI_INATIVO VARCHAR(255),
  SEN_DESB_PED_CRED VARCHAR(255),
  SEN_DESB_PED_VLR_TOT VARCHAR(255),
  SENHA_VDA_SLDVERBA VARCHAR(255),
  SEN_DESB_DT_ENTREGA VARCHAR(255),
  SENHA_BLOQ_MARGEM_LUCRO_MIN_PED VARCHAR(255),
  SEN_DESB_PED_ESTQ_ZER VARCHAR(255),
  SENHA_BOTAO_LIMPAR_SEPAUT VARCHAR(255),
  SENHA_QTD_CONF_DIF_SOLIC_SEPAUT VARCHAR(255),
  -- Automated picking: checking classes set by the server (0 none); bar codes required and their
  -- lengths (comma-separated); not 'N' weights add up; 'S' the clear button and a count off the
  -- reference ask a password; 'N' the reference is QTD_SOLIC, 'S' QTD; 'S' volumes required;
  -- 'S' Save checks the counts too; scale kind ('0' PcScale, '1' P05), weight information
  -- number, 'S' weight labels.
  PROD_PARA_CONF INTEGER,
  OBRIGA_CODBARRAS_PROD_SPAUT CHAR(1),
  TAM_COD_BARRAS_SEP_AUTO VARCHAR(60),
  LEITURA_PESO_ACUM CHAR(1),
  BLOQ_BOTAO_LIMPAR_SEPAUT CHAR(1),
  BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT CHAR(1),
  BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT CHAR(1),
  HAB_ETIQUETAS_VOLUME CHAR(1),
  -- Order list: orders whose automated picking is complete are painted blue.
  SP_HABMARCPEDCPT CHAR(1),
  SEP_AUT_VALIDA_QTD_SALVAR CHAR(1),
  TIPO_BALSEPARAUTOMT CHAR(1),
  TIPO_PESO_SEPAUT INTEGER,
  HAB_ETIQUETAS_PESOITEM CHAR(1),
  -- Save and finalise checks: 'S' only orders of a digitation batch are finalised; not 'N'
  -- quantities must be whole boxes or conversion units; 'S' the box and pallet text is
  -- required; 'N' refuses an order of total 0; '0' the minimum margin is checked on Save too;
  -- 'N' the items' stock is not checked again; 'S' manual batches must cover each item; 'N'
  -- sells past the allowance balance; 'S' the open orders count against the allowance; 'S' the
  -- minimum value counts the customer's orders of the day; the minimum order value; not 'N' a
  -- saved order leaves the in-process user; 'S' the new order numbers are shown; movement type
  -- of a consignment's return order.
  OBG_LOTE_FAT CHAR(1),
  HAB_CONF_FAT_UNID_MULT CHAR(1),
  OBRIG_DIG_CXA_PAL CHAR(1),
  TOT_PED_ZERO CHAR(1),
  TIPO_BLOQ_MARGEM_LUCRO_MIN_PED CHAR(1),
  VLD_ESTOQ_ITEM CHAR(1),
  VALIDA_LOTE_VALIDADE_MANUAL CHAR(1),
  BLOQ_VDA_SLDVERBA CHAR(1),
  PED_ABERTO_VB_COMERCIAL CHAR(1),
  VLT_TOT_PED_CLI_DIA CHAR(1),
  VLR_MIN_FAT_PED NUMERIC(12,2),
  BLOQ_ALT_EMPROCESSO CHAR(1),
  EXIBE_MSG_NUMPED_FINAL CHAR(1),
  TIPO_MOVTO_CONSIGNADO INTEGER,
  -- Kit wizard: 'N' refuses a product twice in a composition; 'S' offers a packaging at
  -- "Incluir >"; 'S' makes the packaging compulsory; 'S' (with BLOQ_PED_ESTQ_ZER) asks the
  -- negative-stock release when the kits of the order are short.
  PERMITE_ITEM_DUPL_COMP CHAR(1),
  HAB_INS_EMB_AUTO CHAR(1),
  EMB_OBRIG_COMP CHAR(1),
  BLOQ_COMP_ESTQ_ZER CHAR(1),
  HAB_ETIQUETA_MIUDEZA CHAR(1),
  -- Wide order layouts: 'S' fills the boxing and factor columns.
  IMP_PE_FATOR_PEDIDO CHAR(1),
  -- Order layout 17: 1 prints the payment instructions.
  HAB_INST_PGTO INTEGER,
  -- Billing centre: 'S' makes a complementary order for what stock cannot serve.
  HAB_GER_AUTO_PED_COMPL CHAR(1),
  -- Billing centre: minutes after which another centre may take over a centre's held orders
  -- (0: a hold lasts until its centre gives it back; null: 30 minutes).
  MIN_EXPIRA_CENTRAL_FAT INTEGER,
  -- Point-of-sale data files: 'S' sends the tax-burden amounts to the registers; 'N' in
  -- NOVA_GERACAO_PDV writes the files by the client-query model, where 'N' in
  -- DESC_PROD_ABREV_PDV sends the full description instead of the abbreviation.
  HAB_LEI_TRANSP_ECF CHAR(1),
  NOVA_GERACAO_PDV CHAR(1),
  DESC_PROD_ABREV_PDV CHAR(1),
  -- 'S': a new register starts with COPIA_PEDIDO_PDV_FISCAL set.
  COPIA_PEDIDO_PDV_FISCAL CHAR(1),
  -- System parameters window: default branch of a new customer, the customer's discount in price
  -- negotiation, days after due date for the credit block, commission by seller and product
  -- class, the caption of the commission totals, payment-term change and scheduled sale.
  COD_FIL INTEGER,
  APLICA_DESC_CLI_NEGOC_PRECO CHAR(1),
  QTD_DIAS_AP_VENCTO INTEGER,
  HAB_NEGOCCMS_VDRCLAS CHAR(1),
  DESC_CAMPO_TOTAL_COMISSAOCR VARCHAR(30),
  HABDESAB_ALTCPGVENDA CHAR(1),
  HAB_BXEST_CPG CHAR(1)
);

-- Sales order headers. SITUACAO: 'A' open, 'S' for separation, 'P' in process, 'F' concluded,
-- 'C' cancelled. TIPO_MOVTO is the COD_TIPO_OP of VD_TIPOMOVTO.
CREATE TABLE PV_PEDIDO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_CLI INTEGER,
  COD_VEND INTEGER,
  COD_FORMA INTEGER,
  COD_PAGTO INTEGER,
  COD_FPG INTEGER,
  DATA TIMESTAMP,
  DT_VECTO TIMESTAMP,
  DT_ENTREGA TIMESTAMP,
  SITUACAO CHAR(1),
  STATUS_PED CHAR(1),
  FLAG VARCHAR(1),
  -- The order's note: on an order captured from a handheld, the handheld's note (200), a blank
  -- and the customer's order note (TCLIENTES.OBS_PED_VENDA, 100).
  OBS VARCHAR(301),
  OBS_INTERNA VARCHAR(200),
  USUARIO VARCHAR(30),
  -- Who cancelled and who entered the order: a user's name, or the seller's whole name
  -- (VD_VENDEDOR.NOME) on an order captured from a handheld.
  USUARIO_CANCEL VARCHAR(100),
  DATA_HORA_CANCEL TIMESTAMP,
  USUARIO_CADASTRO VARCHAR(100),
  DATA_HORA_CADASTRO TIMESTAMP,
  FUNC_SEP VARCHAR(40),
  USU_DESBLOQ VARCHAR(30),
  DAT_DESBLOQ TIMESTAMP,
  MOT_BLOQ VARCHAR(60),
  COD_LOTE INTEGER,
  SEQ_ENTREGA INTEGER,
  CXAPAL VARCHAR(250),
  VOLUME VARCHAR(10),
  ESPECIE VARCHAR(2),
  COD_VEI INTEGER,
  VR_PEDIDO NUMERIC(12,2),
  VR_CUSTO NUMERIC(12,2),
  VR_COMISSAO NUMERIC(12,2),
  VR_DESC NUMERIC(12,2),
  GERAUTNF VARCHAR(1),
  TIPO_LIBERACAO VARCHAR(2),
  TIPO_MOVTO INTEGER,
  AUTORIZACAO VARCHAR(20),
  PED_BLOQUEADO_TPMOVTO CHAR(1),
  NOME_USER_DESBLOQ_TPMOVTO VARCHAR(30),
  DT_DESBLOQ_TPMOVTO TIMESTAMP,
  COD_USER_DESBLOQ_TPMOVTO INTEGER,
  IP_DESBLOQ_TPMOVTO VARCHAR(50),
  ESTACAO_DESBLOQ_TPMOVTO VARCHAR(60),
  JUSTIF_DESBLOQ_TPMOVTO VARCHAR(100),
  CODIGOINTEGRACAORY VARCHAR(20),
  VR_DESPESA_PED NUMERIC(10,2),
  PERC_DESC_TOTAL NUMERIC(9,2),
  TIPO_PERC_DESC_TOTAL INTEGER,
  USUARIO_PERC_DESC_TOTAL VARCHAR(400),
  DESC_COMISSAO NUMERIC(10,2),
  DOC_RELACIONADO VARCHAR(40),
  COD_ENDERECO INTEGER,
  FLAG_EC VARCHAR(1),
  VLR_FRETE NUMERIC(15,2),
  TIPO_CALC_FRETE INTEGER,
  NUMVENPDV VARCHAR(10),
  COD_CAIXA INTEGER,
  DATA_ALTERACAO TIMESTAMP,
  USUARIO_ALTERACAO VARCHAR(30),
  COD_USUARIO_EMPROCESSO INTEGER,
  USUARIO_EMPROCESSO TEXT,
  DT_STATUS_EMPROCESSO TIMESTAMP,
  -- The handheld that sent the order; empty for orders keyed at the desk.
  ID_PDA VARCHAR(5),
  COD_LOTE_EXC INTEGER,
  COD_FUNC INTEGER,
  USUARIO_IMP_ETIQUETA VARCHAR(30),
  DT_HR_IMPRESSAO_ETIQUETA TIMESTAMP,
  PEDIDO_INTEGRADOR CHAR(1),
  COD_FIL_NF INTEGER,
  NF INTEGER,
  SERIE VARCHAR(3),
  -- Read by the order entry and written back unchanged when an order is rewritten: handheld
  -- capture dates, payment and write-off dates, the consumer of a counter sale, older creation
  -- stamps, the cancellation reason, the handheld's own order number and the order's origin.
  DT_CADASTRO_PDA TIMESTAMP,
  DT_SINCRONIZACAO_PDA TIMESTAMP,
  DT_CAPTURA_PDA TIMESTAMP,
  DT_PG TIMESTAMP,
  DT_BX TIMESTAMP,
  NOME_CONS VARCHAR(40),
  END_CONS VARCHAR(80),
  FONE_CONS VARCHAR(30),
  DATCAD TIMESTAMP,
  USUCAD VARCHAR(30),
  MOTIVO_CANCEL VARCHAR(50),
  COD_PEDIDO_PDA INTEGER,
  ORIGEM_PED VARCHAR(2),
  -- "S" on a complementary order.
  SP_PED_CPLT VARCHAR(1),
  -- The order a complementary or consignment-return order was made from.
  COD_PED_ORIGEM INTEGER,
  OPERACAO VARCHAR(1),
  VR_TOTAL_COM_ST NUMERIC(9,2),
  -- Who holds the order open in an entry window (STATUS_PED 'B') and since when.
  COD_USER_STATUS_PED INTEGER,
  USUARIO_STATUS_PED VARCHAR(60),
  ESTACAO_STATUS_PED VARCHAR(60),
  DT_STATUS_PED TIMESTAMP,
  -- The stock entry (CE_MOVIM.LANC) of a customer movement whose save wrote this order; its
  -- reversal deletes the order by it.
  LANC_MOVIM_ENTRADA INTEGER,
  -- Other expenses the order's invoice carries.
  DESP_ACESS NUMERIC(12,2),
  -- The user whose automatic invoice run took the order, and since when (server time).
  USUARIO_GERACAONF VARCHAR(60),
  DT_HR_GERACAONF TIMESTAMP,
  -- The allowance total a handheld sent with the order.
  VLR_TOTVERBA NUMERIC(12,2),
  -- Bar-code conference by order: 'B' held by a desk, 'D' released, 'C' conferred.
  STATUS_CONF_CODEBAR CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED)
);
-- A handheld's order already posted (a re-send replaces it, a duplicate is warned of).
CREATE INDEX PV_PEDIDO_EMP_PDA ON PV_PEDIDO (COD_EMP, ID_PDA, COD_PEDIDO_PDA);
-- A customer's orders by situation (the discount orders an invoice takes up, the credit rule):
-- without the situation SQLite, which keeps no statistics, would rather read all the company's
-- orders of that situation; and the company's orders by situation (the order list shows the
-- open ones).
CREATE INDEX PV_PEDIDO_EMP_CLI ON PV_PEDIDO (COD_EMP, COD_CLI, SITUACAO);
CREATE INDEX PV_PEDIDO_EMP_SITUACAO ON PV_PEDIDO (COD_EMP, SITUACAO);
-- Orders of a period (the purchase suggestion's consumption).
CREATE INDEX PV_PEDIDO_EMP_DATA ON PV_PEDIDO (COD_EMP, DATA);
-- The product-movement report may place the sales by their delivery date.
CREATE INDEX PV_PEDIDO_EMP_ENTREGA ON PV_PEDIDO (COD_EMP, DT_ENTREGA);
-- The order of an invoice (a load document that travels as its invoice).
CREATE INDEX PV_PEDIDO_EMP_NF ON PV_PEDIDO (COD_EMP, NF, SERIE, COD_FIL_NF);
-- The orders of a delivery batch, in their delivery order.
CREATE INDEX PV_PEDIDO_EMP_LOTE ON PV_PEDIDO (COD_EMP, COD_LOTE, SEQ_ENTREGA);
-- The follow-up orders (complementary, return) made from an order.
CREATE INDEX PV_PEDIDO_EMP_ORIGEM ON PV_PEDIDO (COD_EMP, COD_PED_ORIGEM);
-- Orders by their number alone, for a read by the key that leaves the company out of every
-- index: never analysed, PostgreSQL takes each index led by the company for the key's one row
-- and keeps the shallowest (a mostly empty one like the origin's), with all the company's orders.
CREATE INDEX PV_PEDIDO_PED ON PV_PEDIDO (COD_PED);
-- Orders by their invoice's number alone, for the same reads by the invoice (the settlement
-- that pays the order off).
CREATE INDEX PV_PEDIDO_NF ON PV_PEDIDO (NF);
-- A seller's orders of a period (the handhelds' order history and goals). Each entry ends with
-- its order: a seller's day repeats the same keys, and stored once per key the index grew
-- shallower than the key's own, so a database never analysed read an order by its key through
-- it, with all the company's orders.
DROP INDEX PV_PEDIDO_EMP_VEND_DATA;
CREATE INDEX PV_PEDIDO_EMP_VEND_DATA_PED ON PV_PEDIDO (COD_EMP, COD_VEND, DATA, COD_PED);
-- A seller's orders by the seller alone, for the handhelds' last orders per customer that leave
-- the company out of every index: never analysed, PostgreSQL takes each index led by the
-- company for "one row" and keeps the shallowest (the origin's), with all the company's orders.
-- Ended by the order, as the company's seller index, so that it never grows shallower.
CREATE INDEX PV_PEDIDO_VEND_DATA_PED ON PV_PEDIDO (COD_VEND, DATA, COD_PED);

-- Order items. COD_PROD holds the product as the user keyed it: internal code, display code
-- or a scale label. DESCONTO is per unit; VR_VENDA_ORIG is the sale price before any discount.
CREATE TABLE PV_PED_ITEM (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  COD_PROD VARCHAR(25),
  UNID VARCHAR(5),
  QTD NUMERIC(12,3),
  QTD_SOLIC NUMERIC(12,3),
  VR_UNIT NUMERIC(12,2),
  DESCONTO NUMERIC(12,4),
  VR_TOTAL NUMERIC(12,2),
  VR_CUSTO NUMERIC(12,2),
  VR_VENDA_ORIG NUMERIC(9,2),
  COMISSAO NUMERIC(6,2),
  COMISSAODIFVDRPRD NUMERIC(9,2),
  COMISSAODIFVDRDESC NUMERIC(9,2),
  CANCELADO VARCHAR(1),
  CORTE VARCHAR(1),
  PERC_ICMS NUMERIC(9,2),
  SIT_TRIB VARCHAR(5),
  USU_DESBLOQ VARCHAR(30),
  DAT_DESBLOQ TIMESTAMP,
  MOT_BLOQ VARCHAR(60),
  COD_LSTPRC VARCHAR(10),
  FATOR_QTD NUMERIC(9,2),
  FATOR_UND VARCHAR(5),
  PE_QTD NUMERIC(9,2),
  PE_UND VARCHAR(5),
  QTDCONF_FAT NUMERIC(9,3),
  TIPO_OPER VARCHAR(3),
  OBS VARCHAR(40),
  COD_FIL_EST_FISICO INTEGER,
  SENHA_NEGOC_ESPECIFICA INTEGER,
  COD_SET INTEGER,
  MOTIVO_DIVERGENCIA VARCHAR(80),
  QTD_VOLUMES_IT INTEGER,
  PERC_PMC NUMERIC(9,2),
  PERC_DESCONTO_INTDUAL NUMERIC(12,2),
  VLR_DESCONTO_INTDUAL NUMERIC(12,2),
  PERC_BONIFICACAO_INTDUAL NUMERIC(12,2),
  QTD_BONIFICACAO_INTDUAL NUMERIC(12,3),
  VLR_FRETE_PROD NUMERIC(16,8),
  COD_SERV INTEGER,
  VLR_SERV NUMERIC(9,2),
  -- The unit price before the aggregated service's charge.
  VR_UNIT_SEM_SERVICO NUMERIC(15,4),
  VR_UNIT_REF_CONV NUMERIC(15,8),
  COD_PROD_VASILHAME INTEGER,
  ITEM_DOC_RELACIONAL INTEGER,
  VLR_VERBA NUMERIC(12,2),
  -- '1' once the item went out on the goods separation print; empty before.
  COD_SET_SEP VARCHAR(1),
  -- Product cut and substitution in a batch: who did it and when; the product replaced.
  USUARIO_CORTE VARCHAR(30),
  DATA_HORA_CORTE TIMESTAMP,
  COD_PROD_SUBSTITUIDO VARCHAR(25),
  USUARIO_SUB VARCHAR(30),
  DATA_HORA_SUB TIMESTAMP,
  -- The tolerated shortfall against QTD_SOLIC in percent; the purchase price of the product.
  PERC_TOLERANCIA_FC NUMERIC(9,2),
  VR_COMPRA NUMERIC(15,4),
  -- The quantity of the latest return of the delivered item and its note.
  QTD_DEVOL NUMERIC(12,3),
  OBS_DEVOL VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM)
);
-- A product's order items (cuts, substitutions, its sales) are found by the code they keep, and
-- every reader names the code: the items without one stay out. Led by the company alone for a
-- reader of an order's items, the index tied with the order's key on a database never analysed,
-- and the server read all of the company's items to find the order's few.
DROP INDEX PV_PED_ITEM_PRODUTO;
CREATE INDEX PV_PED_ITEM_EMP_PRODUTO ON PV_PED_ITEM (COD_EMP, COD_PROD)
  WHERE COD_PROD IS NOT NULL;

-- Kit compositions of an order (PV_PED_KIT, PV_PED_KIT_ITEM) and the customer credits an
-- order consumes (PV_PED_DESCTO).
-- A kit sold QTD_COMP times; its products are ordinary order items.
CREATE TABLE PV_PED_KIT (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  NUM_COMP INTEGER NOT NULL,
  QTD_COMP INTEGER,
  DESCRICAO_COMP VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_PED, NUM_COMP)
);

-- A product of a kit: QTD_PROD in one kit, carried by the order item ITEM.
CREATE TABLE PV_PED_KIT_ITEM (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  NUM_COMP INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  COD_PROD INTEGER,
  QTD_PROD NUMERIC(12,3),
  VR_VENDA NUMERIC(12,2),
  VR_VENDA_ORIG NUMERIC(12,2),
  EMB CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED, NUM_COMP, ITEM)
);

-- A returns credit (receivable title COD_PED_DEV of type 'PD') consumed by the order COD_PED.
-- The key lets a credit be consumed by one order only.
CREATE TABLE PV_PED_DESCTO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PED_DEV INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_FIL, COD_PED_DEV)
);

-- Taxes of an order item, one row per item, written by the item-tax routine.
CREATE TABLE PV_PED_ITEM_IMPOSTO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  COD_PROD INTEGER,
  COD_FIL INTEGER,
  CFOP VARCHAR(5),
  CFOP_AUX VARCHAR(5),
  SIT_TRIB VARCHAR(5),
  ALIQ_ICMS NUMERIC(5,2),
  RED_BASE_ICMS NUMERIC(9,2),
  BC_ICMS NUMERIC(9,2),
  MOD_BC_ICMS VARCHAR(1),
  MOD_BC_ICMS_ST VARCHAR(1),
  VR_ICMS NUMERIC(9,2),
  ST_PERC_MVA NUMERIC(5,2),
  ALIQ_ICMS_ST NUMERIC(5,2),
  RED_BASE_ICMS_ST NUMERIC(9,2),
  BC_ICMS_ST NUMERIC(9,2),
  VR_ICMS_ST NUMERIC(9,2),
  ALIQ_IPI NUMERIC(9,2),
  CST_IPI VARCHAR(2),
  BC_IPI NUMERIC(12,2),
  VR_IPI NUMERIC(9,2),
  VLR_PAUTA_IPI NUMERIC(15,4),
  ALIQ_PIS NUMERIC(9,2),
  CST_PIS VARCHAR(2),
  BC_PIS NUMERIC(12,2),
  VR_PIS NUMERIC(9,2),
  ALIQ_COFINS NUMERIC(9,2),
  CST_COFINS VARCHAR(2),
  BC_COFINS NUMERIC(12,2),
  VR_COFINS NUMERIC(9,2),
  COD_FISCAL INTEGER,
  QTD_TRIB NUMERIC(15,3),
  VLR_UNIT_TRIB NUMERIC(15,10),
  UNID_TRIB VARCHAR(5),
  FATOR_QTD_TRIB NUMERIC(15,3),
  PROCODBAR_TRIB VARCHAR(25),
  VR_PAUTA_ICMS_INTERNA NUMERIC(15,4),
  VR_PAUTA_ICMS_ST NUMERIC(15,4),
  PERC_FCP NUMERIC(9,4),
  VR_FCP NUMERIC(13,2),
  ALIQ_ICMS_EFETIVO NUMERIC(9,4),
  RED_BC_ICMS_EFETIVO NUMERIC(9,4),
  BC_ICMS_EFETIVO NUMERIC(13,2),
  VR_ICMS_EFETIVO NUMERIC(13,2),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM)
);

-- Boxes of an order item weighed one by one, with the label read at separation.
CREATE TABLE PV_PED_ITEM_VOLUMES (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  NUM_CAIXA INTEGER NOT NULL,
  COD_PROD INTEGER,
  PESO_CX NUMERIC(15,3),
  COD_ETIQUETA VARCHAR(60),
  USUARIO_CODEBAR VARCHAR(30),
  DT_HORA_LEITURA TIMESTAMP,
  SISTEMA VARCHAR(30),
  ROTINA VARCHAR(60),
  USUARIO_SEP INTEGER,
  QTD_ETIQ INTEGER,
  PRIMARY KEY (COD_EMP, COD_PED, ITEM, NUM_CAIXA)
);

-- Lots of a controlled item (medicines).
CREATE TABLE PV_PED_ITEM_LOTE_MED (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_PROD INTEGER,
  LOTE VARCHAR(20),
  QTD NUMERIC(11,3),
  DT_FABRIC TIMESTAMP,
  DT_VALIDADE TIMESTAMP,
  VR_PMC NUMERIC(15,2),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM, SEQ)
);

-- Instalments of an order. USUARIO is the COD_USER who wrote them.
CREATE TABLE PV_PEDIDO_PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  DT_VENCTO TIMESTAMP,
  USUARIO INTEGER,
  DATA TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_PED, PARCELA)
);

-- Delivery address of an order, copied from the customer address chosen for it. CIDADE is the
-- COD_CID of TCIDADES.
CREATE TABLE PV_PEDIDO_ENDERECO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ENDERECO VARCHAR(100),
  NUMERO VARCHAR(6),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(40),
  CIDADE INTEGER,
  CEP VARCHAR(8),
  UF VARCHAR(2),
  LATITUDE VARCHAR(20),
  LONGITUDE VARCHAR(20),
  ENDERECO_GPS VARCHAR(200),
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Bonus orders: the order COD_PED_BON was created as the bonus of the order COD_PED_ORIG.
CREATE TABLE PV_PEDIDO_BONIF (
  COD_EMP INTEGER NOT NULL,
  COD_PED_BON INTEGER NOT NULL,
  COD_PED_ORIG INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_PED_BON)
);

-- Order side tables: PV_ULTPRECO, PV_PED_ITEM_BONIF, PV_PEDIDO_STATUS_PED, PV_PEDIDO_B2B.
-- Last price per customer and product, across companies: a sale moves VR_VENDA to VR_ANTER.
CREATE TABLE PV_ULTPRECO (
  COD_CLI INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  VR_VENDA NUMERIC(12,2),
  VR_ANTER NUMERIC(12,2),
  DATA TIMESTAMP,
  QTD NUMERIC(12,3),
  PRIMARY KEY (COD_CLI, COD_PROD)
);

-- Products of a bonus order (the order COD_PED_BON of PV_PEDIDO_BONIF).
CREATE TABLE PV_PED_ITEM_BONIF (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_PED, COD_PROD)
);

-- Status of an order towards the sales force: SITUACAO of the order, STATUS_ITENS 'X' while
-- open, 'C' cancelled, 'A' served in full, 'B' cut; ENVIADO 'N' until the handhelds receive it.
CREATE TABLE PV_PEDIDO_STATUS_PED (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  SITUACAO CHAR(1),
  STATUS_ITENS CHAR(1),
  ENVIADO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Orders that came in from the B2B channel.
CREATE TABLE PV_PEDIDO_B2B (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Cash desks. CLI_PDR: the customer of a sale that names none; TIPO_MOVTO: the movement
-- type (COD_TIPO_OP of VD_TIPOMOVTO) of its sales.
CREATE TABLE PV_CAIXAS (
  COD_EMP INTEGER NOT NULL,
  COD_CAIXA INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  CLI_PDR INTEGER,
  TIPO_MOVTO INTEGER,
  -- Fiscal printer model ('0', '3', …) and rounding type of the register's sales.
  MODIMPECF VARCHAR(5),
  FORMA_DE_CALCULO INTEGER,
  -- 2: the register issues NFC-e; ATIVO 'S' while in use.
  TIPO_EMISSAO INTEGER,
  ATIVO CHAR(1),
  -- The fiscal printer's serial number (SINTEGRA record 60).
  NR_SERIE_EQP VARCHAR(20),
  -- The register's branch and the CFOP of its coupons (the returns of its items read their
  -- tax lines by it).
  COD_DIV INTEGER,
  CFOP VARCHAR(5),
  -- The register record kept by the retail back office. Release passwords hold Argon2id hashes
  -- (set-only); SAT_COD_ATIVACAO holds the activation code sealed by the installation's secret
  -- store.
  TIPO_LAYOUT CHAR(1),
  MODELO VARCHAR(20),
  ENVIA_PROD_CFOP_UF CHAR(1),
  PATH_CAIXA VARCHAR(250),
  NOME_ARQ_PRODUTOS VARCHAR(250),
  EDITA_QTD CHAR(1),
  VERSAO_LAYOUT VARCHAR(6),
  VERSAO_PDV VARCHAR(15),
  HAB_SAT CHAR(1),
  SAT_COD_ATIVACAO VARCHAR(200),
  SAT_AMBIENTE_OPERACAO CHAR(1),
  SAT_VERSAO NUMERIC(4,2),
  SAT_MODELO CHAR(1),
  SAT_UTF8 CHAR(1),
  SAT_FORMATA_XML CHAR(1),
  SAT_SALVA_CFES CHAR(1),
  SAT_PAG_COD INTEGER,
  NFCE_TIPO_AMBIENTE CHAR(1),
  NFCE_VERSAO_LAYOUT_XML VARCHAR(10),
  NFCE_PATHXML_NFCE VARCHAR(250),
  NFCE_PATHXML_AUTORIZADAS VARCHAR(250),
  NFCE_PATHXML_CANCELADAS VARCHAR(250),
  NFCE_PATHXML_INUTILIZADAS VARCHAR(250),
  NFCE_PATHXML_STATUS_SERVICO VARCHAR(250),
  COD_LSTPRC VARCHAR(10),
  LISTA_PRECO_PED_VINC VARCHAR(10),
  PROD_LST_PRC CHAR(1),
  HAB_DESC_LISTA_POR_ITEM CHAR(1),
  INTEGRA_PROM_QTD CHAR(1),
  INFORMA_VENDEDOR CHAR(1),
  ENVIA_VENDEDOR_VINC_LST_PRC CHAR(1),
  CAD_USUARIOS_ERP CHAR(1),
  COPIA_PEDIDO_PDV_FISCAL CHAR(1),
  TEXTO_KIT_CABECALHO VARCHAR(120),
  TEXTO_KIT_RODAPE VARCHAR(120),
  HAB_TEF INTEGER,
  HAB_VLRTOTAL_TEF INTEGER,
  HAB_MULT_CAR_TEF INTEGER,
  HAB_PAR_TEF INTEGER,
  TIPO_PARCELAMENTO_TEF INTEGER,
  PATH_DIRETORIO_PAYGO VARCHAR(150),
  SENHA_TRANSACOES_ADM_TEF VARCHAR(128),
  SENHA_CANCELAMENTO_TEF VARCHAR(128),
  SENHA_CANC_ITEM VARCHAR(128),
  SENHA_CANC_CUPOM VARCHAR(128),
  SENHA_DESB_ITEM_NAO_CAD VARCHAR(128),
  SENHA_IMP_REDUCAO_Z VARCHAR(128),
  SENHA_ALT_FUNDO_CAIXA VARCHAR(128),
  SENHA_DESCONTO_INCOND VARCHAR(128),
  PATH_FOTO_OPERADOR VARCHAR(150),
  TEXTO_FOTO_OPERADOR VARCHAR(50),
  PATH_IMG_PROM_01 VARCHAR(150),
  PATH_IMG_PROM_02 VARCHAR(150),
  PATH_IMG_PROM_03 VARCHAR(150),
  PATH_IMG_CAIXA_LIVRE VARCHAR(150),
  COD_CAIXA_INTEGRACAO VARCHAR(10),
  BLOQ_VENDA_OPER_INT_VAZIO CHAR(1),
  TIPO_ABERTURA_CUPOM INTEGER,
  TIPO_PESQ_CLI_CONVENIO INTEGER,
  DESC_PROD_TELA INTEGER,
  DESC_PROD_CUPOM INTEGER,
  PED_RETAGUARDA_MULTI_FILIAL CHAR(1),
  FORMA_BUSCA_PED_RETAGUARDA CHAR(1),
  PED_RETAGUARDA_MULTI_ESTOQUE CHAR(1),
  PED_RETAGUARDA_FILIAIS_SELECIONADAS VARCHAR(200),
  RATEIA_DESC_UNIT CHAR(1),
  RATEIA_DESC_PROMO_CRIT_QTD CHAR(1),
  RATEIA_DESC_CONVENIO CHAR(1),
  TIPO_RATEIO_DESC_KIT INTEGER,
  SITUACAO CHAR(1),
  RESERVA NUMERIC(12,2),
  PRIMARY KEY (COD_EMP, COD_CAIXA)
);

-- Links between order items and lots with validity. ITEM is the order item on a manual link
-- ('M') and a running number within the order on an automatic one ('A'); NUM_LOTE is the lot's
-- ID_LOTEVALIDADE; QTD_UTILIZ_LOTE is negative on the link to a negative lot.
CREATE TABLE PV_PED_ITEM_LOTVAL (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  NUM_LOTE INTEGER NOT NULL,
  QTD_UTILIZ_LOTE NUMERIC(15,3),
  DT_BAIXA TIMESTAMP,
  TIPO_INCLUSAO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE)
);
-- The order's highest link number, asked once per item as an order is saved, without reading
-- every link of the order.
CREATE INDEX PV_PED_ITEM_LOTVAL_ITEM ON PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, ITEM);

-- Point-of-sale coupon data of an order: its CF-e (number, key, date), the consumer's e-mail and
-- the operator; the NF-e of such an order refers to the CF-e key.
CREATE TABLE PV_PEDIDO_AUX_CUPOM (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_PED INTEGER NOT NULL,
  NUM_CFE VARCHAR(10),
  CNPJ_CPF VARCHAR(14),
  CHV_CFE VARCHAR(44),
  DATA_CFE TIMESTAMP,
  HORA_CFE VARCHAR(8),
  VERSAO_XML_CFE VARCHAR(10),
  EMAIL_CONSUMIDOR VARCHAR(80),
  COD_USUARIO INTEGER,
  PRIMARY KEY (COD_EMP, COD_PED)
);
-- A branch's coupons of a period (the SPED Fiscal's CF-e SAT records).
CREATE INDEX PV_PEDIDO_AUX_CUPOM_DIV_DATA ON PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, DATA_CFE);

-- E-commerce integration parameters, one row per branch; the defaults given to the orders and
-- customers that come in from the store.
CREATE TABLE TCONFIG_ECOMM (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  ATIVO CHAR(1),
  COD_LSTPRC_PDR VARCHAR(10),
  COD_TPMOVTO_PDR INTEGER,
  COD_VEND_PDR INTEGER,
  COD_CID_PDR INTEGER,
  COD_CPG_PDR INTEGER,
  COD_FPG_PDR INTEGER,
  COD_PROVEDOR INTEGER,
  TIPO_INTEGRACAO CHAR(1),
  ID_PROVEDOR VARCHAR(100),
  LOGIN_PROVEDOR VARCHAR(100),
  -- The three passwords are kept sealed by the installation's secret store.
  SENHA_PROVEDOR VARCHAR(400),
  FTP_HOST VARCHAR(200),
  FTP_USER VARCHAR(100),
  FTP_PASSWORD VARCHAR(400),
  FTP_DIR VARCHAR(100),
  FTP_DIRIMP_ESTOQ VARCHAR(200),
  FTP_DIREXP_ESTOQ VARCHAR(200),
  FTP_DIRIMP_PEDCLI VARCHAR(200),
  FTP_DIREXP_PRODS VARCHAR(200),
  WS_HOST VARCHAR(200),
  API_HOST VARCHAR(200),
  API_CUSTOMER_KEY VARCHAR(200),
  API_CUSTOMER_SECRET VARCHAR(600),
  GER_NFE_AUTOMATICO CHAR(1),
  STATUS_FINALIZA_PD VARCHAR(100),
  PRE_EXISTENTE CHAR(1),
  HAB_PRC_PROM_LSTPRC CHAR(1),
  HAB_ORCAMENTO CHAR(1),
  HAB_DESCPROD_CUSTOMIZADA CHAR(1),
  PRIMARY KEY (COD_EMP, COD_DIV)
);

-- Consigned order settlement: VD_PEDIDO_CONSIG_BAIXA.
-- One row per consigned order once it was first settled. BAIXADO 'S' while its goods are back
-- in stock, 'N' after the settlement was cancelled; DT_ALTERACAO is the server time of the last
-- change.
CREATE TABLE VD_PEDIDO_CONSIG_BAIXA (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_DIV INTEGER,
  BAIXADO CHAR(1) NOT NULL,
  DT_ALTERACAO TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_PED)
);
-- Order audit trail (PV_PEDIDO_AUDITORIA): one row per recorded change of an order, written by
-- SP_ERP_INSERE_PV_PEDIDO_AUDITORIA. ID_ALT numbers the rows over the whole table.
CREATE TABLE PV_PEDIDO_AUDITORIA (
  COD_EMP INTEGER NOT NULL,
  ID_ALT BIGINT NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_PAGTO INTEGER,
  COD_VEND INTEGER,
  DT_ENTREGA TIMESTAMP,
  QTD_ITENS INTEGER,
  VR_PEDIDO NUMERIC(12,2),
  TIPO_MOVTO_ANT INTEGER,
  TIPO_MOVTO_NOVO INTEGER,
  ACAO VARCHAR(20),
  -- The user; a captured order's first row takes the seller's whole name it was entered under.
  USUARIO VARCHAR(100),
  DATA TIMESTAMP,
  MOVTO_TIPO CHAR(1),
  MOVTO_HAB_VENDA CHAR(1),
  MOVTO_HAB_ESTOQUE CHAR(1),
  MOVTO_HAB_FINANCEIRO CHAR(1),
  MOVTO_DEVOLUCAO CHAR(1),
  MOVTO_DESCONTO CHAR(1),
  MOVTO_EXIGE_LIB_FAT CHAR(1),
  MOVTO_COD_TRAT_FISC_EST INTEGER,
  MOVTO_COD_TRAT_FISC_FORA INTEGER,
  COD_LOTE_ATUAL INTEGER,
  COD_LOTE_ANT INTEGER,
  DT_ENT_LOTE TIMESTAMP,
  USUARIO_ENT_LOTE VARCHAR(40),
  DT_SAIDA_LOTE TIMESTAMP,
  USUARIO_SAIDA_LOTE VARCHAR(40),
  -- Wide enough for the longest window name that moves orders ("COMPOSIÇÃO AUTOMÁTICA III -
  -- ADICIONADO MANUALMENTE", 50 characters), kept whole.
  JANELA_ENTRADA VARCHAR(60),
  JANELA_SAIDA VARCHAR(60),
  SEQ_ENTREGA INTEGER,
  PRIMARY KEY (ID_ALT)
);

-- Item audit of the automated picking, one row per recorded change of an order item, written by
-- PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA; ID_AUD numbers the rows within the company.
CREATE TABLE PV_PED_ITEM_AUDITORIA (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ID_AUD INTEGER NOT NULL,
  ITEM INTEGER,
  COD_PROD INTEGER,
  QTD_ANT NUMERIC(12,3),
  QTD_ATUAL NUMERIC(12,3),
  VR_UNIT_ANT NUMERIC(12,2),
  VR_UNIT_ATUAL NUMERIC(12,2),
  QTDCONF_FAT_ANT NUMERIC(12,3),
  QTDCONF_FAT_ATUAL NUMERIC(12,3),
  QTD_VOLUMES_IT_ANT NUMERIC(12,3),
  QTD_VOLUMES_IT_ATUAL NUMERIC(12,3),
  ACAO VARCHAR(200),
  ROTINA VARCHAR(100),
  DATA TIMESTAMP,
  COD_USER INTEGER,
  USUARIO VARCHAR(60),
  ESTACAO VARCHAR(60),
  PRIMARY KEY (COD_EMP, ID_AUD)
);
CREATE INDEX PV_PED_ITEM_AUDITORIA_PEDIDO ON PV_PED_ITEM_AUDITORIA (COD_EMP, COD_PED, ITEM);
CREATE INDEX IX_PV_PEDIDO_AUDITORIA_PED ON PV_PEDIDO_AUDITORIA (COD_EMP, COD_PED);

-- Cash-register sales: PV_PEDIDO_NFCE, PV_PEDIDO_FORMA_PAGTO_PDV, PV_NFCES_INUTILIZADAS (the
-- coupon data of such a sale live in PV_PEDIDO_AUX_CUPOM above).
-- The NFC-e of a register sale, with its authorisation, contingency and cancellation.
CREATE TABLE PV_PEDIDO_NFCE (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  NFCE INTEGER,
  SERIE INTEGER,
  CHAVE_ACESSO VARCHAR(44),
  VR_TOT_PRODUTOS NUMERIC(15,2),
  VR_TOT_DESCONTO NUMERIC(15,2),
  VR_TOT_NF NUMERIC(15,2),
  VR_ICMS NUMERIC(15,2),
  BC_ICMS NUMERIC(15,2),
  VR_PIS NUMERIC(15,2),
  BC_PIS NUMERIC(15,2),
  VR_COFINS NUMERIC(15,2),
  BC_COFINS NUMERIC(15,2),
  VR_TOT_LEI_TRANSP NUMERIC(15,2),
  QRCODE VARCHAR(500),
  CNF VARCHAR(8),
  TIPO_AMBIENTE INTEGER,
  TIPO_EMISSAO INTEGER,
  DT_HR_EMISSAO TIMESTAMP,
  DT_HR_PROTOCOLO TIMESTAMP,
  NUMERO_PROTOCOLO VARCHAR(15),
  COD_RETORNO INTEGER,
  MOTIVO_RETORNO VARCHAR(255),
  DT_HR_CONTINGENCIA TIMESTAMP,
  JUST_CONTINGENCIA VARCHAR(255),
  USU_CANCELAMENTO VARCHAR(15),
  NUM_PROTOCOLO_CANC VARCHAR(15),
  DT_HR_PROTOCOLO_CANC TIMESTAMP,
  JUST_CANC VARCHAR(255),
  COD_RETORNO_CANC INTEGER,
  MOTIVO_RETORNO_CANC VARCHAR(255),
  PRIMARY KEY (COD_EMP, COD_PED)
);
-- The NFC-e of a period (SINTEGRA records 61).
CREATE INDEX PV_PEDIDO_NFCE_EMISSAO ON PV_PEDIDO_NFCE (COD_EMP, DT_HR_EMISSAO);

-- How a register sale was paid, one row per payment in the register's order (SEQ); the card
-- columns only for card payments.
CREATE TABLE PV_PEDIDO_FORMA_PAGTO_PDV (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FORMA_PAGTO INTEGER,
  VALOR NUMERIC(15,2),
  COD_CRED_TEF VARCHAR(3),
  FORMA_PAGTO INTEGER,
  FORMA_PAGTO_POS INTEGER,
  TIPO_OPERACAO_CARTAO INTEGER,
  COD_AUTORIZACAO_CARTAO VARCHAR(30),
  NSU_CARTAO VARCHAR(30),
  PARCELAS INTEGER,
  BANDEIRA_TEF VARCHAR(30),
  COD_BANDEIRA_CARTAO_NFCE VARCHAR(2),
  REDE_ADQ VARCHAR(100),
  PRIMARY KEY (COD_EMP, COD_PED, SEQ)
);

-- NFC-e numbers a register voided, with the authority's answer.
CREATE TABLE PV_NFCES_INUTILIZADAS (
  COD_EMP INTEGER NOT NULL,
  COD_CAIXA INTEGER NOT NULL,
  COD_DIV INTEGER,
  NFCE INTEGER NOT NULL,
  SERIE INTEGER NOT NULL,
  JUSTIFICATIVA VARCHAR(255),
  NUMERO_PROTOCOLO VARCHAR(15),
  DT_HR_PROTOCOLO TIMESTAMP,
  COD_RETORNO INTEGER,
  MOTIVO_RETORNO VARCHAR(255),
  PRIMARY KEY (COD_EMP, COD_CAIXA, SERIE, NFCE)
);

-- Commercial allowance parameters, one row per company. VLRVENDA_VLRMINIMO '0': order items
-- start at the list price; any other value: at the list's minimum price.
CREATE TABLE VD_VBPARAM (
  COD_EMP INTEGER NOT NULL,
  COD_EVTO_COMP_PEDVDA INTEGER,
  COD_EVTO_EST_COMP_PEDVDA INTEGER,
  COD_EVTO_COMP_DEVOL_PEDVDA INTEGER,
  COD_EVTO_EST_COMP_DEVOL_PEDVDA INTEGER,
  COD_EVTO_COMP_DED_TP_MOVTO INTEGER,
  COD_EVTO_EST_DED_TP_MOVTO INTEGER,
  COD_FECHTO_VBCOMERCIAL INTEGER,
  COD_REAB_FECHTO_VBCOMERCIAL INTEGER,
  DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL DATE,
  VLRVENDA_VLRMINIMO CHAR(1),
  TIPO_COMP_VERBA INTEGER,
  VB_NEG_CONTAB_CTA_VB VARCHAR(1),
  PRIMARY KEY (COD_EMP)
);

-- The collection texts printed with an order: the payment term for the customer's copy and the
-- company's, and the customer's visit day.
CREATE VIEW vw_ERP_TextoCobrancaPedidoKELM AS
SELECT P.COD_EMP AS COD_EMP, P.COD_PED AS Cod_Ped,
  COALESCE('Cond. pagto: ' || T.DESCRICAO, '') AS TxtCobCli,
  COALESCE(T.DESCRICAO, '') AS TxtCobEmp,
  COALESCE(C.VISITA, '') AS CliVst
FROM PV_PEDIDO P
LEFT JOIN TCPG T ON T.COD_EMP = P.COD_EMP AND T.COD_PAGTO = P.COD_PAGTO
LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI;

-- Off-list discount releases: at most one pending (not used, not expired) per customer.
-- SENHA_HASH is the Argon2id hash of the release's single-use token, never the token; RESERVA
-- is the reservation the kit wizard holds (0: none).
CREATE TABLE VD_LIB_DESC_FORA_LISTA (
  COD_EMP INTEGER NOT NULL,
  COD_LIB INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_LISTA VARCHAR(10) NOT NULL,
  COD_USER_LIBE INTEGER NOT NULL,
  DATA_LIBE TIMESTAMP NOT NULL,
  DATA_EXPIRACAO DATE NOT NULL,
  PERC_DESC_FORA_LISTA NUMERIC(15,2) NOT NULL,
  COD_USER_USO INTEGER,
  DATA_USO TIMESTAMP,
  RESERVA INTEGER NOT NULL,
  SENHA_HASH VARCHAR(255),
  PRIMARY KEY (COD_EMP, COD_LIB)
);
CREATE INDEX IX_VD_LIB_DESC_FORA_LISTA_CLI ON VD_LIB_DESC_FORA_LISTA (COD_EMP, COD_CLI);

-- Supply orders (COD_PED_SUPR) that a sales order draws its goods from; a cancelled order
-- frees them.
CREATE TABLE PV_PEDIDO_SUPR (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  -- The invoice entry (NF_LANC.COD_LANC of branch COD_DIV_SUPR) the supply order replenishes.
  COD_PED_SUPR INTEGER NOT NULL,
  COD_DIV_SUPR INTEGER,
  USUARIO_PROC VARCHAR(60),
  DT_HR_PROC TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_PED, COD_PED_SUPR)
);
-- An entry goes into one supply order only, whichever workstation links it first.
CREATE UNIQUE INDEX PV_PEDIDO_SUPR_LANC ON PV_PEDIDO_SUPR (COD_EMP, COD_DIV_SUPR, COD_PED_SUPR);

-- Branches that consume stock from supply orders of the company: one row per branch, with the
-- supply order's default customer, base price list and sales movement type.
CREATE TABLE CE_PARAM_CONS_EMP (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  ID_PARAM INTEGER,
  COD_CLI INTEGER,
  COD_LSTPRC VARCHAR(10),
  COD_TIPO_OP INTEGER,
  USUARIO_CAD VARCHAR(30),
  DT_HR_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(30),
  DT_HR_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_DIV)
);
CREATE UNIQUE INDEX CE_PARAM_CONS_EMP_ID ON CE_PARAM_CONS_EMP (ID_PARAM);

-- The fiscal treatments whose invoices a consortium parameter row counts.
CREATE TABLE CE_PARAM_CONS_EMP_FISCAL (
  COD_EMP INTEGER NOT NULL,
  ID_PARAM INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_TRAT_FISC INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, ID_PARAM, COD_TRAT_FISC)
);

-- Payment instructions printed on the delivery list of an order (layout 17): the order's total
-- adjusted by the instruction's percentage.
CREATE TABLE VD_INSTRUCAO_PGTO (
  COD_EMP INTEGER NOT NULL,
  COD_INST_PAGTO INTEGER NOT NULL,
  DESCRICAO VARCHAR(60),
  PORCENTAGEM_REAJUSTE NUMERIC(9,2),
  PRIMARY KEY (COD_EMP, COD_INST_PAGTO)
);

-- The billing centre's record of an order: its value, delivery date and movement type when the
-- desk took it, and per rule whether a supervisor released it ('S'), who and when.
CREATE TABLE PV_PEDIDO_FATURAMENTO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  VR_PEDIDO NUMERIC(12,2),
  DT_ENTREGA_PEDIDO TIMESTAMP,
  TIPO_MOVTO_PEDIDO INTEGER,
  INATIVIDADE CHAR(1),
  USUARIO_INATIVIDADE VARCHAR(30),
  DATAHORA_INATIVIDADE TIMESTAMP,
  REGRA_CREDITO CHAR(1),
  USUARIO_REGRA_CREDITO VARCHAR(30),
  DATAHORA_REGRA_CREDITO TIMESTAMP,
  TIPO_MOVTO CHAR(1),
  USUARIO_TIPO_MOVTO VARCHAR(30),
  DATAHORA_TIPO_MOVTO TIMESTAMP,
  DT_ENTREGA CHAR(1),
  USUARIO_DT_ENTREGA VARCHAR(30),
  DATAHORA_DT_ENTREGA TIMESTAMP,
  ITINERARIO_DT_ENTREGA CHAR(1),
  USUARIO_ITINERARIO_DT_ENTREGA VARCHAR(30),
  DATAHORA_ITINERARIO_DT_ENTREGA TIMESTAMP,
  VERBA_COMERCIAL CHAR(1),
  USUARIO_VERBA_COMERCIAL VARCHAR(30),
  DATAHORA_VERBA_COMERCIAL TIMESTAMP,
  VLR_MINIMO CHAR(1),
  USUARIO_VLR_MINIMO VARCHAR(30),
  DATAHORA_VLR_MINIMO TIMESTAMP,
  ESTOQUE CHAR(1),
  USUARIO_ESTOQUE VARCHAR(30),
  DATAHORA_ESTOQUE TIMESTAMP,
  QTD_PED_BONIF CHAR(1),
  USUARIO_QTD_PED_BONIF VARCHAR(30),
  DATAHORA_QTD_PED_BONIF TIMESTAMP,
  SEP_AUT_QTD_SOLIC_FAT CHAR(1),
  USUARIO_SEP_AUT_QTD_SOLIC_FAT VARCHAR(30),
  DATAHORA_SEP_AUT_QTD_SOLIC_FAT TIMESTAMP,
  MOTIVO_REGRA_CREDITO VARCHAR(250),
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Items an integrator (order origin) has staged for an order number it drew, before the order
-- itself is created from them (PRC_INTEGRADORES_GET_PEDIDO_ITEM, then PRC_INTEGRADORES_GET_PEDIDO,
-- in one transaction). Empty outside such a transaction.
CREATE TABLE INTEGRADORES_PEDIDO_ITEM (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_ORIGEM INTEGER,
  COD_PROD INTEGER NOT NULL,
  UNID VARCHAR(5),
  QTD NUMERIC(12,3),
  VR_UNIT NUMERIC(12,2),
  COD_LSTPRC VARCHAR(10),
  FATOR_QTD NUMERIC(9,2),
  FATOR_UND VARCHAR(5),
  PE_QTD NUMERIC(9,2),
  PE_UND VARCHAR(5),
  PESO_BRUTO NUMERIC(12,3),
  PRIMARY KEY (COD_EMP, COD_PED, ITEM)
);

-- Cash registers: the TEF instalments a register allows from a minimum payment value, and one
-- captured register sale per company, day and sale identity (a second capture of the same file,
-- or two workstations capturing it at once, meets this key instead of writing the sale again).
CREATE TABLE PV_CAIXAS_VLRPARC_TEF (
  COD_VALOR_QTD IDENTITY NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_CAIXA INTEGER NOT NULL,
  VALOR NUMERIC(15,2),
  QTD_PARC INTEGER,
  PRIMARY KEY (COD_VALOR_QTD)
);
CREATE INDEX PV_CAIXAS_VLRPARC_TEF_CAIXA ON PV_CAIXAS_VLRPARC_TEF (COD_EMP, COD_CAIXA);
CREATE UNIQUE INDEX PV_PEDIDO_VENDA_PDV ON PV_PEDIDO (COD_EMP, DATA, NUMVENPDV)
  WHERE NUMVENPDV IS NOT NULL AND NUMVENPDV <> '';
-- A register sale by its number, as the capture checks each sale against the day's: the unique
-- key above leads with the date, so its day is read whole for every sale of the file.
CREATE INDEX PV_PEDIDO_EMP_NUMVENPDV ON PV_PEDIDO (COD_EMP, NUMVENPDV, DATA)
  WHERE NUMVENPDV IS NOT NULL;

-- The handheld orders of a branch by the moment they were captured (the SAP suspension's
-- order control of the sales force, the SAP order search). Only captured orders have a moment,
-- and every reader asks a range of it: the others stay out. Stored with them, the index was
-- mostly one empty key, shallower than the order's own, of the kind a database never analysed
-- takes to read an order by its key, and every order written paid for an entry nobody reads.
DROP INDEX PV_PEDIDO_EMP_CAPTURA_PDA;
CREATE INDEX PV_PEDIDO_EMP_CAPTURADO_PDA ON PV_PEDIDO (COD_EMP, DT_CAPTURA_PDA)
  WHERE DT_CAPTURA_PDA IS NOT NULL;

-- The orders of a period by the time their invoice was generated (the margin statement). Each
-- entry ends with its order: most orders wait with no time, and stored once per key the index
-- grew shallower than the key's own, so a database never analysed read an order by its key
-- through it, with all the company's orders.
DROP INDEX PV_PEDIDO_EMP_GERACAONF;
CREATE INDEX PV_PEDIDO_EMP_GERACAONF_PED ON PV_PEDIDO (COD_EMP, DT_HR_GERACAONF, COD_PED);
