#pragma once

// Cost appropriations (CT_APROPRIACAO_CUSTO) and cost formations (CT_CUSTO with their result
// accounts, CT_CUSTO_CONTARESULTADO): the kinds of cost a company tells apart and which result
// accounts' documents feed each. Every read and write is of the given company; each save is
// one transaction with its audit records (a failing audit record rolls the save back).

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// The system's appropriations, codes 1 to 5, one per cost component of the per-product
// results: 1 "MÃO DE OBRA DIRETA" (MO_DIR), 2 "MÃO DE OBRA INDIRETA" (MO_IND), 3 "DESPESAS
// OPERACIONAIS" (DESP_IND), 4 "DESPESAS ADMINISTRATIVAS" (DESP_ADM), 5 "DESPESAS COMERCIAIS"
// (DESP_COM). Seeded per company by SemeiaApropriacoesCusto (the missing ones only); user
// codes start at 6.
inline constexpr int kUltimaApropriacaoSistema = 5;
QString DescricaoApropriacaoSistema(int codigo);
void SemeiaApropriacoesCusto(db::Database &db, int empresa);

struct ApropriacaoCusto {
    int empresa = 0;
    std::optional<int> codigo; // none: a new appropriation
    QString descricao;
};

// "Apropriação de Custo padrão do sistema, impossível alterá-la." for codes 1 to 5.
QString RecusaAlteracaoApropriacao(int codigo);
// Codes 1 to 5 ("… impossível exclui-lá."), then one used by a formation of the company.
QString RecusaExclusaoApropriacao(db::Database &db, int empresa, int codigo);
// Saves (a new one under the next code from 6) with USUARIO_CAD/DT_HR_CAD or _ALT and the
// audit record "UF_frmApropriacaoCusto"; returns the code. `codUsuario` > 0: the right of
// "Estoques" 1/15 checked again. Throws tarvo::Error with the refusal or the failing step's text.
int GravaApropriacaoCusto(db::Database &db, const ApropriacaoCusto &apropriacao,
                          const QString &usuario, int codUsuario = 0);
void ExcluiApropriacaoCusto(db::Database &db, int empresa, int codigo, int codUsuario = 0);

struct ContaFormacaoCusto {
    int conta = 0;            // COD_CONTARESULT, the result account's reduced code
    double percReajuste = 0;  // PERC_REAJUSTE, signed: raises or lowers the documents' value
};

struct FormacaoCusto {
    int empresa = 0;
    std::optional<int> codCusto; // none: a new formation
    int codApropCusto = 0;
    QList<ContaFormacaoCusto> contas;
};

struct RecusaFormacaoCusto {
    QString mensagem;
    QString tipo;   // "I" or "E"
    int linha = -1; // the offending account row, when one
    bool vazia() const { return mensagem.isEmpty(); }
};

// The check of row `linha` after its post: no account ("Informe uma conta de resultado."), the
// same account twice in the formation ("Conta de resultado já cadastrada!"), the account in
// another formation of the company ("Conta de resultado já vinculada a uma formação de custo.").
RecusaFormacaoCusto VerificaContaFormacao(db::Database &db, const FormacaoCusto &formacao,
                                          int linha);
// The save's checks: no appropriation, a second formation for the appropriation, any row's
// account in another formation of the company (rows without an account are left for the save
// to drop).
RecusaFormacaoCusto ValidaFormacaoCusto(db::Database &db, const FormacaoCusto &formacao);
// Saves the formation and its accounts (rows without one dropped, the rest replacing the
// stored ones) with the audit records of "UF_frmCusto" for CT_CUSTO and each row; returns
// COD_CUSTO. `codUsuario` > 0: the right of "Principal" 11/1 checked again. Throws tarvo::Error
// with the refusal or "Erro ao salvar …" text.
int GravaFormacaoCusto(db::Database &db, const FormacaoCusto &formacao, const QString &usuario,
                       int codUsuario = 0);
// "Não é possível excluir uma formação de custo."
QString RecusaExclusaoFormacao();

// The company's expense accounts (CP_CONTASDESP: COD_CONTA, DESCRICAO, CONTA_RESULTADO_RED,
// COD_GRUPO, RATEIO_CUSTO) by code (`porCodigo`) or description, equal to the text or, with
// `semelhanca`, containing it; `todos` or an empty text adds no condition. By code.
db::RowSet PesquisaContasDespesa(db::Database &db, int empresa, bool porCodigo,
                                 const QString &texto, bool semelhanca, bool todos);

// The products of the company's per-product costs (CT_CUSTO_APROP_DOC) in either month
// ("MM/YYYY"), once each: COD_PROD, DESCRICAO as PRODUTO, UNID, CLASSE. By code (=, the text
// trimmed) or description (= or, with `semelhanca`, containing it); `todos` or an empty text
// adds no condition. By description.
db::RowSet PesquisaProdutosCusto(db::Database &db, int empresa, const QString &mesAno,
                                 const QString &mesAnoComparacao, bool porCodigo,
                                 const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::reports
