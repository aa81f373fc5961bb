#pragma once

// The sources of the XML pack's partial set (stock, serving branches, budget reconciliation,
// movement types, reports, the custom dashboard, sales-history colours, extra services, the
// configuration records and the van loads). Each reads the current company's rows only,
// every value bound; a source over a table still empty gives no rows.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The stock of the handheld's serving branches (PDAS_FILIAL_ATEND): COD_PROD, COD_FIL,
// ESTOQUE, by product and branch.
db::RowSet SP_PDA_CONSESTOQUEPORFILIAL_ATEND(db::Database &db, int PCOD_EMP,
                                             const QString &PID_PDA);
// The handheld's serving branches in their order, with the branch's register (TDIVISAO):
// COD_FIL, NOME_EXIBICAO, HAB_PRONTAENTREGA, CNPJ, CEP, CIDADE, ENDERECO, BAIRRO, NUMERO, UF,
// TELEFONES, IE. Company-scoped, although the handheld alone names them on the devices.
db::RowSet SP_PDA_CONSPDAS_FILIAL_ATEND(db::Database &db, int PCOD_EMP, const QString &PID_PDA);

// The seller's handheld orders of this month and the last that used budget (VLR_TOTVERBA not
// zero), cancelled ones included, by date and code: COD_PED, COD_CLI, DATA, VR_PEDIDO,
// COD_VEND, ID_PDA, SITUACAO, DT_CADASTRO_PDA, DT_SINC_PDA, DT_ACAO_TARVO (the capture),
// COD_PEDIDO_PDA, VLR_TOTVERBA.
db::RowSet PRC_PDA_PDS_CTRL_VERBAON_CMPCTAS(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                            const QDate &PDATA);

// The movement types the company's handhelds may use (PDA_CONFIGTIPOES) with their alias and
// kind: COD_TIPOES_PERMITIDO, APELIDO, VLR_MIN_PEDIDO, PESO_MIN_PD_ZAVODIVADAZ,
// REGRA_APLICACAO_PESO_MIN, TIPO, by type.
db::RowSet SP_PDA_CONSTIPOMOVTO(db::Database &db, int PCOD_EMP);

// The handheld's report switches (PDAS_RELATORIOS, keyed by the handheld alone).
db::RowSet SP_PDA_CONSRELATORIOS(db::Database &db, const QString &PID_PDA);

// The company's dashboard routine: NOME_PROC, no row when none is configured.
db::RowSet PRC_AFV_CONTROLE_CUSTOMDASH(db::Database &db, int PCOD_EMP);
// The routines a company may name as its handhelds' dashboard.
QStringList RotinasDashboardPda();
// Runs the dashboard routine of that name: C01_DESC, C01_VLR, C01_ATIVO … C05_ATIVO. Throws
// Error for a name that is no dashboard routine: nothing else is ever run from the table.
db::RowSet ExecutaDashboardPda(db::Database &db, const QString &nomeRotina, int PCOD_EMP,
                               const QString &PID_PDA, const QDate &hoje);
// The built-in dashboard: the seller's month (sales, orders, customers served) and his
// customers' open and overdue instalments.
db::RowSet PRC_AFV_DASH_VENDEDOR_MES(db::Database &db, int PCOD_EMP, const QString &PID_PDA,
                                     const QDate &hoje);

// The sales-history colours: COD_ITEM, TMP_INI, TMP_FIM, COR, by item.
db::RowSet PRC_AFVC_CONFIG_HISTVENDA_ITENS(db::Database &db, int PCOD_EMP);
// The extra services: COD_SERV, DESCRICAO, TIPO_COBRANCA, VLR_COBRANCA, by code.
db::RowSet PRC_TSERVICO(db::Database &db, int PCOD_EMP);
// The products each service may be added to: COD_SERV, COD_PROD.
db::RowSet PRC_TSERVICO_PRODUTOS(db::Database &db, int PCOD_EMP);

// The handheld's configuration record of the XML pack (DataSetConfig): the columns of
// SP_ERP_CONS_CONFIG_GERAR_PDB and the others CAMPO_1 to CAMPO_70 read. SENHA_PDA comes
// sealed.
db::RowSet ConsultaConfigPacoteXml(db::Database &db, int PCOD_EMP, const QString &PID_PDA);

// The second configuration record (ConsultaConfigAfv): CAMPO_71 to CAMPO_78 and CAMPO_80 to
// CAMPO_84 the handheld's order and display switches, CAMPO_124 and CAMPO_125 its average
// ticket and purchase months.
db::RowSet PRC_AFVC_CONS_CONFIG2(db::Database &db, int PCOD_EMP, const QString &PID_PDA);
inline db::RowSet ConsultaConfigAfv(db::Database &db, int empresa, const QString &idPda)
{
    return PRC_AFVC_CONS_CONFIG2(db, empresa, idPda);
}

// The van loads on the road (STATUS 'T') of the branches of the seller's van handhelds:
// ID_CARREGTO, COD_FIL, DATA, DG (when it was made), by load.
db::RowSet PRC_AFVC_CONS_PECARREGAMENTO(db::Database &db, int PCOD_EMP, int PCOD_VEND);

} // namespace tarvo::salesforce
