#pragma once

// The single-row writers of a sales order: the header, its delivery address and instalments, an
// item with its volumes and medicine batches. One member per column ("P" + column), each stored
// at its column's type and scale, so both engines store the same cents; a member left out is
// stored null. The rows after the header refuse one without PCOD_PED. Each joins the caller's
// transaction and raises the database's error to it. The order entry and the customer returns
// both write orders, so the writers live below both.

#include "invoicing/order_item_taxes.h"

#include <QVariant>

#include <span>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// A column a caller fills from the field of the same name, and the member that carries it.
template <class Args> struct CampoInsercaoPedido {
    const char *coluna;
    QVariant Args::*membro;
};

// SP_ERP_INSERE_PV_PEDIDO: the header. PCOD_PED is drawn from company PCOD_EMP's order counter
// (SP_ERP_GETPROXNUMPEDVENDA) inside the caller's transaction and returned; the number passed in
// is not used. PPED_BLOQUEADO fills PED_BLOQUEADO_TPMOVTO. Refuses a header without PCOD_EMP.
struct SP_ERP_INSERE_PV_PEDIDO_Args {
    QVariant PDATA;
    QVariant PDT_VECTO;
    QVariant PDT_ENTREGA;
    QVariant PCOD_EMP;
    QVariant PCOD_DIV;
    QVariant PCOD_CLI;
    QVariant PCOD_VEND;
    QVariant PCOD_FORMA;
    QVariant PSITUACAO;
    QVariant PFLAG;
    QVariant POBS;
    QVariant PUSUARIO;
    QVariant PUSUARIO_CADASTRO;
    QVariant PFUNC_SEP;
    QVariant PCOD_PAGTO;
    QVariant PUSU_DESBLOQ;
    QVariant PDAT_DESBLOQ;
    QVariant PMOT_BLOQ;
    QVariant PCOD_LOTE;
    QVariant PSEQ_ENTREGA;
    QVariant PCXAPAL;
    QVariant PVR_CUSTO;
    QVariant PVR_PEDIDO;
    QVariant PVR_COMISSAO;
    QVariant PVR_DESC;
    QVariant PGERAUTNF;
    QVariant PVOLUME;
    QVariant PCOD_VEI;
    QVariant PSTATUS_PED;
    QVariant PTIPO_LIBERACAO;
    QVariant PESPECIE;
    QVariant PTIPO_MOVTO;
    QVariant PAUTORIZACAO;
    QVariant PNOME_USER_DESBLOQ_TPMOVTO;
    QVariant PDT_DESBLOQ_TPMOVTO;
    QVariant PCOD_USER_DESBLOQ_TPMOVTO;
    QVariant PIP_DESBLOQ_TPMOVTO;
    QVariant PESTACAO_DESBLOQ_TPMOVTO;
    QVariant PJUSTIF_DESBLOQ_TPMOVTO;
    QVariant POBS_INTERNA;
    QVariant PVR_DESPESA_PED;
    QVariant PPERC_DESC_TOTAL;
    QVariant PUSUARIO_PERC_DESC_TOTAL;
    QVariant PDESC_COMISSAO;
    QVariant PDOC_RELACIONADO;
    QVariant PCOD_ENDERECO;
    QVariant PTIPO_PERC_DESC_TOTAL;
    QVariant PTIPO_CALC_FRETE;
    QVariant PDATA_HORA_CADASTRO;
    QVariant PCOD_FPG;
    QVariant PCODIGOINTEGRACAORY;
    QVariant PVLR_FRETE;
    QVariant PNUMVENPDV;
    QVariant PCOD_CAIXA;
    QVariant PPED_BLOQUEADO;
    QVariant PCOD_PED;
};

// SP_ERP_INSERE_PV_PED_ITEM: one item row. Refuses an item without PCOD_PED.
struct SP_ERP_INSERE_PV_PED_ITEM_Args {
    QVariant PCOD_EMP;
    QVariant PITEM;
    QVariant PCOD_PROD;
    QVariant PUNID;
    QVariant PQTD;
    QVariant PVR_CUSTO;
    QVariant PVR_UNIT;
    QVariant PCOMISSAO;
    QVariant PQTD_SOLIC;
    QVariant PCANCELADO;
    QVariant PPERC_ICMS;
    QVariant PSIT_TRIB;
    QVariant PUSU_DESBLOQ;
    QVariant PDAT_DESBLOQ;
    QVariant PMOT_BLOQ;
    QVariant PCOD_LSTPRC;
    QVariant PCOMISSAODIFVDRPRD;
    QVariant PFATOR_QTD;
    QVariant PFATOR_UND;
    QVariant PPE_QTD;
    QVariant PPE_UND;
    QVariant PQTDCONF_FAT;
    QVariant PTIPO_OPER;
    QVariant POBS;
    QVariant PCOD_FIL_EST_FISICO;
    QVariant PSENHA_NEGOC_ESPECIFICA;
    QVariant PCOD_SET;
    QVariant PMOTIVO_DIVERGENCIA;
    QVariant PVR_VENDA_ORIG;
    QVariant PCORTE;
    QVariant PQTD_VOLUMES_IT;
    QVariant PPERC_PMC;
    QVariant PCOMISSAODIFVDRDESC;
    QVariant PPERC_DESCONTO_INTDUAL;
    QVariant PVLR_DESCONTO_INTDUAL;
    QVariant PPERC_BONIFICACAO_INTDUAL;
    QVariant PQTD_BONIFICACAO_INTDUAL;
    QVariant PCOD_SERV;
    QVariant PVLR_SERV;
    QVariant PVR_UNIT_SEM_SERVICO;
    QVariant PCOD_PED;
    QVariant PDESCONTO;
    QVariant PVR_TOTAL;
    QVariant PVLR_FRETE_PROD;
    QVariant PVR_UNIT_REF_CONV;
    QVariant PCOD_PROD_VASILHAME;
    QVariant PITEM_DOC_RELACIONAL;
};

// PRC_ERP_INSERE_PV_PEDIDO_ENDERECO: the delivery address row (PCIDADE the city code).
struct PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args {
    QVariant PCOD_EMP;
    QVariant PCOD_PED;
    QVariant PENDERECO;
    QVariant PNUMERO;
    QVariant PCOMPLEMENTO;
    QVariant PBAIRRO;
    QVariant PCEP;
    QVariant PUF;
    QVariant PCIDADE;
};

// PRC_ERP_INSERE_PV_PEDIDO_PARCELAS: one instalment row.
struct PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args {
    QVariant PCOD_EMP;
    QVariant PCOD_PED;
    QVariant PPARCELA;
    QVariant PDT_VENCTO;
    QVariant PUSUARIO;
    QVariant PDATA;
};

// SP_ERP_INSERE_PV_PED_ITEM_VOLUMES: one volume of an item.
struct SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args {
    QVariant PCOD_EMP;
    QVariant PCOD_PED;
    QVariant PITEM;
    QVariant PCOD_PROD;
    QVariant PNUM_CAIXA;
    QVariant PPESO_CX;
    QVariant PCOD_ETIQUETA;
    QVariant PUSUARIO_CODEBAR;
    QVariant PDT_HORA_LEITURA;
    QVariant PSISTEMA;
    QVariant PROTINA;
    QVariant PUSUARIO_SEP;
    QVariant PQTD_ETIQ;
};

// SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED: one medicine batch of an item.
struct SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args {
    QVariant PCOD_EMP;
    QVariant PCOD_PED;
    QVariant PITEM;
    QVariant PSEQ;
    QVariant PCOD_PROD;
    QVariant PLOTE;
    QVariant PDT_FABRIC;
    QVariant PDT_VALIDADE;
    QVariant PQTD;
    QVariant PVR_PMC;
};

struct SP_ERP_INSERE_PV_PEDIDO_Result {
    int PCOD_PED = 0;
};
SP_ERP_INSERE_PV_PEDIDO_Result SP_ERP_INSERE_PV_PEDIDO(db::Database &db,
                                                       const SP_ERP_INSERE_PV_PEDIDO_Args &args);
// Returns what it stored of the values the item's taxes read (QTD, VR_UNIT, VR_TOTAL and
// DESCONTO at their columns' scales, a null as 0), so that the taxes need not read the row back.
ValoresItemPedido SP_ERP_INSERE_PV_PED_ITEM(db::Database &db,
                                            const SP_ERP_INSERE_PV_PED_ITEM_Args &args);
void PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(db::Database &db,
                                       const PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args &args);
void PRC_ERP_INSERE_PV_PEDIDO_PARCELAS(db::Database &db,
                                       const PRC_ERP_INSERE_PV_PEDIDO_PARCELAS_Args &args);
void SP_ERP_INSERE_PV_PED_ITEM_VOLUMES(db::Database &db,
                                       const SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args &args);
void SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED(db::Database &db,
                                        const SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args &args);

// The columns the order entry fills from the fields of the same name: the header's and the
// item's own (not the values the writer sets apart), a volume's and a medicine batch's.
std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PEDIDO_Args>> CamposCabecalhoPedido();
std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_Args>> CamposItemPedido();
std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_VOLUMES_Args>> CamposVolumeItem();
std::span<const CampoInsercaoPedido<SP_ERP_INSERE_PV_PED_ITEM_LOTE_MED_Args>>
CamposLoteMedicamentoItem();

} // namespace tarvo::invoicing
