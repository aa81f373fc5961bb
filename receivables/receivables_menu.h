#pragma once

// The receivables menu (":: Contas a Receber ::", system "Contas a Receber"): its catalogue rows
// and its fixed dispatch table. Rows whose window no area has built yet open the placeholder.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The payment-forms register's rights item, in the settlements' group.
inline constexpr int kItemFormasRecebimento = 9;
// The other routines of the settlements' group.
inline constexpr int kItemTitulosReceber = 3;
inline constexpr int kItemTiposDoctos = 4;
inline constexpr int kItemPagtoComissoes = 5;

// The reports' group of the menu and its rows.
// "Titulos por cliente", beside the settlements (the order list checks the same row).
inline constexpr int kMenuTitulosCliente = 1;
inline constexpr int kItemTitulosCliente = 2;

inline constexpr int kMenuRelatoriosReceber = 5;
inline constexpr int kItemTitulosAbertos = 1;
inline constexpr int kItemRazoneteCliente = 2;
inline constexpr int kItemCurvaABCDevedores = 3;
inline constexpr int kItemRomaneiosEmAberto = 4;
inline constexpr int kItemPorPagamento = 5;
inline constexpr int kItemAssiduidade = 6;
inline constexpr int kItemLimiteCredito = 7;
inline constexpr int kItemTitulosAtraso = 8;
inline constexpr int kItemPorVencimento = 9;
inline constexpr int kItemPorEmissao = 10;
inline constexpr int kItemComissaoCR = 11;
// The history windows' group.
inline constexpr int kMenuHistoricoReceber = 6;
inline constexpr int kItemTitulosCancelados = 1;
inline constexpr int kItemBaixasCanceladas = 2;
// The group of the CobreBem bank road and its rows.
inline constexpr int kMenuCobrancaEscritural = 8;
inline constexpr int kItemComposicaoCarteira = 1;
inline constexpr int kItemGeracaoRemessa = 2;
inline constexpr int kItemCancelamentoRemessa = 3;
inline constexpr int kItemCapturaLiquidacoes = 4;
inline constexpr int kItemCentralCobranca = 5;
// Collection without registration: the capture that reads the bank's return itself.
inline constexpr int kMenuCobrancaSemRegistro = 11;
inline constexpr int kItemCapturaSemRegistro = 1;
// The credit bureau's group: its parameter register (whose row gives the register's record
// rights) and its reciprocity assistant (whose row gives the right to generate).
inline constexpr int kMenuSerasa = 10;
inline constexpr int kItemParamSerasa = 1;
inline constexpr int kItemReciprocidadeSerasa = 2;

QString SistemaContasReceber(); // "Contas a Receber"
const QList<app::LinhaMenuModulo> &TabelaMenuReceber();

// Inserts the menu's catalogue rows or brings their captions back; other columns are kept.
// "Baixa Automática" is row kMenuBaixaAutomatica/kItemBaixaAutomatica (baixa_automatica.h),
// the right the settlement checks again when it runs.
void seedReceivablesMenu(db::Database &db);

} // namespace tarvo::receivables
