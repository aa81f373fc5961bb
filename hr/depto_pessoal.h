#pragma once

// Department personnel ("Depto Pessoal"): the simple employee list linked to a customer
// account (DP_COLABORADOR), the expense types (DP_TIPO_DESPESA) and each employee's financial
// sheet (DP_FICHAFINANC). Codes and SEQ are reserved at the post, never read at "Novo". Rows
// of the current company only; the routines' rights checked on every write.

#include "hr/rh_comum.h"

#include "framework/db/row_set.h"

#include <QStringList>

#include <optional>

namespace tarvo::hr {

// The menu's routines ("Depto Pessoal", menu 1): items 1 "Colaborador", 2 "Ficha Financeira",
// 3 "Tipo Despesa".
inline constexpr int kItemDpColaborador = 1;
inline constexpr int kItemDpFichaFinanceira = 2;
inline constexpr int kItemDpTipoDespesa = 3;

struct ColaboradorDP {
    int codigo = 0; // 0: new
    int filial = 0; // set from the current branch when new
    QString nome;
    QString telefone;
    std::optional<double> salarioAtual;
    QString admissao; // as typed, "dd/mm/yy"
    QDate demissao;
    std::optional<int> codCli;
};

struct TipoDespesa {
    int codigo = 0;
    QString nome;
};

// ConsistirDadosCol: "Informe o Nome do Colaborador", "Informe o Salário Atual do
// Colaborador", "Informe a Data de Admissão" (a text that does not read as a date).
RecusaRH ValidaColaboradorDP(const ColaboradorDP &c);
// ConsCliColaborador: the first customer of the company whose trade name equals the name.
std::optional<int> ClienteDoColaborador(db::Database &db, int empresa, const QString &nome);
// The company check's refusals.
QString MensagemEmpresaColaborador();
QString MensagemEmpresaDespesa();

// Saves (a new row coded here): the check, the right ("Depto Pessoal" 1/1), the company check
// for an altered row. The refusal when refused.
RecusaRH GravaColaboradorDP(db::Database &db, ColaboradorDP &c, const UsuarioRH &quem);
RecusaRH ExcluiColaboradorDP(db::Database &db, int codigo, const UsuarioRH &quem);
RecusaRH GravaTipoDespesa(db::Database &db, TipoDespesa &t, const UsuarioRH &quem);
RecusaRH ExcluiTipoDespesa(db::Database &db, int codigo, const UsuarioRH &quem);

// The company's rows, by code.
db::RowSet ListaColaboradoresDP(db::Database &db, int empresa);
db::RowSet ListaTiposDespesa(db::Database &db, int empresa);

// --- Financial sheet.

QStringList StatusFicha(); // "PROGRAMADO" '0', "PAGO" '1', "FINALIZADO" '2'

struct ColaboradorFilial {
    int codigo = 0;
    QString nome;
    std::optional<int> codCli;
};
// The branch's employee of that code in the company; nullopt gives "Código do colaborador
// inválido.…" (MensagemColaboradorInvalido).
std::optional<ColaboradorFilial> ColaboradorDaFilial(db::Database &db, int empresa, int filial,
                                                     int codigo);
QString MensagemColaboradorInvalido();
// The employee search dialog: the branch's employees whose name contains the text (or starts
// with it when not semelhanca).
db::RowSet PesquisaColaboradoresFilial(db::Database &db, int empresa, int filial,
                                       const QString &texto, bool semelhanca);

struct LancamentoFicha {
    int seq = 0; // 0: new, numbered at its post
    int filial = 0;
    int colaborador = 0;
    int tipo = 0;
    QString data; // as typed, "dd/mm/yy"
    std::optional<double> valor;
    int status = -1; // 0, 1, 2; -1 none chosen
};

// "Adicionar": "Informe o Tipo", "Informe a Data do lançamento", "Informe o Valor",
// "Informe o Status".
RecusaRH ValidaLancamento(const LancamentoFicha &l);
// Posts the entry (a new one gets the next SEQ), right "Depto Pessoal" 1/2; the branch's
// employee must be the company's.
RecusaRH GravaLancamento(db::Database &db, LancamentoFicha &l, const UsuarioRH &quem);
// "Não há registros a serem excluídos" when there is no entry to delete.
RecusaRH ExcluiLancamento(db::Database &db, int seq, const UsuarioRH &quem);

// The sheet search: the employee's entries of that status whose calendar date lies in the
// period (both ends included), by date, with TIPONOME.
db::RowSet PesquisaFicha(db::Database &db, int empresa, int filial, int colaborador, int status,
                         const QDate &de, const QDate &ate);
ConsultaRH ConsultaFicha(int empresa, int filial, int colaborador, int status, const QDate &de,
                         const QDate &ate);
// The orders of the customer in the branch dated in the period: unpaid ones for "PROGRAMADO"
// and "PAGO", paid ones otherwise.
db::RowSet PedidosDoColaborador(db::Database &db, int empresa, int filial, int codCli,
                                const QDate &de, const QDate &ate, const QString &status);
ConsultaRH ConsultaPedidosColaborador(int empresa, int filial, int codCli, const QDate &de,
                                      const QDate &ate, const QString &status);

} // namespace tarvo::hr
