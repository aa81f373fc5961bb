#pragma once

// A product's fabrication sequence in a branch: the ordered posts it passes through. Lines are
// edited in memory and stored with the header in one transaction with their audit rows; one
// sequence per company, branch and product (the key refuses a second), each post once.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"
#include "production/relatorios_pcp.h"

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

QString RotinaSequenciaFabricacao(); // "UF_frmPCPSeqFabric"

struct LinhaSequencia {
    int codPosto = 0;
    QString descricao;
    int seq = 0;
};

struct SequenciaFabricacao {
    int codSeq = 0; // 0: new
    int filial = 0;
    int codProd = 0;
    QList<LinhaSequencia> linhas; // by SEQ
};

// Appends the post after the highest SEQ (1 when none): "Informe o posto!" without one,
// "Posto/Máquina já existente no Sequenciamento de Fabricação do Produto!" when it stands there.
RecusaPcp AdicionaPostoSequencia(SequenciaFabricacao &s, int codPosto, const QString &descricao);
// The other lines keep their SEQ.
void RemovePostoSequencia(SequenciaFabricacao &s, int codPosto);
// Exchanges the line's SEQ with the one before (`cima`) or after it; the first up or the last
// down changes nothing (false).
bool MovePostoSequencia(SequenciaFabricacao &s, int codPosto, bool cima);

// The checks in the window's order, then the header and its lines with their audit rows in one
// transaction (right PCP 1/6); a second sequence of the product in the branch is refused by the
// key with "Produto duplicado. Operação Cancelada.".
RecusaPcp GravaSequenciaFabricacao(db::Database &db, SequenciaFabricacao &s,
                                   const UsuarioPcp &quem);
// The lines' and the header's audit rows and their delete in one transaction (asked before).
void ExcluiSequenciaFabricacao(db::Database &db, int codSeq, const UsuarioPcp &quem);
// The company's sequence with its lines (post descriptions of the branch), by SEQ.
std::optional<SequenciaFabricacao> LeSequenciaFabricacao(db::Database &db, int empresa, int codSeq);

// The company's headers with the product's DESCRICAO and UNID and the branch's FILIAL; unless
// `todos`, by product code (`porCodigo`) or description, equal or containing the text.
ConsultaPcp ConsultaSequencias(int empresa, const QString &texto, bool porCodigo, bool semelhanca,
                               bool todos);
// The print's rows: the same filter, line by line (FILIAL, COD_DIV, COD_PROD, DESCRICAO, UNID,
// SEQ, COD_POSTO, DESC_POSTO), by branch, product description and SEQ.
ConsultaPcp ConsultaImpressaoSequencias(int empresa, const QString &texto, bool porCodigo,
                                        bool semelhanca, bool todos);
// ":: PCP - Sequência de Fabricação x Produto ::": by branch, then product (kept together);
// "Total de Registros :" counts the products.
report::Document ImprimeSequenciasFabricacao(const db::RowSet &linhas, const EmissaoPcp &e);

} // namespace tarvo::production
