#pragma once

// Work posts (PCP_POSTO_TRAB) and what each post of a branch makes (PCP_PROD_POSTO_TRAB), saved
// and deleted with their audit rows. Rights: "PCP" 1/2 for posts, 1/5 for products per post.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::production {

QString RotinaPostosTrabalho();     // "UF_frmPCPPostoTrab"
QString RotinaProdutosPostoTrab();  // "UF_frmPCPProdPostotrab"

struct PostoTrabalho {
    int filial = 0;
    int codPosto = 0; // 0: a new post, coded at its save
    QString descricao;
    double equipeQtd = 1.0;
    QString estoqueInter = QStringLiteral("N");
};

// The text beside the intermediate-stock switch.
QString TextoEstoqueIntermediario(bool controla);

// "Informe a Filial." (before the name), "Informe a Descrição do Posto de Trabalho."; the name
// is stored in capitals.
RecusaPcp GravaPostoTrabalho(db::Database &db, PostoTrabalho &posto, const UsuarioPcp &quem);
void ExcluiPostoTrabalho(db::Database &db, int codPosto, const UsuarioPcp &quem);

// The company's posts by name, with FILIAL ("code - name") and DESC_ESTOQUE ("SIM"/"NÃO");
// the name equal to the text, or containing it (literally) with semelhanca.
db::RowSet PesquisaPostosTrabalho(db::Database &db, int empresa, const QString &texto,
                                  bool semelhanca, bool todos);
// The same statement, for the register's list.
ConsultaPcp ConsultaPostosCadastro(int empresa, const QString &texto, bool semelhanca, bool todos);

struct ChaveProdPosto {
    int filial = 0;
    int codProd = 0;
    int codPosto = 0;
    bool operator==(const ChaveProdPosto &) const = default;
};

struct ProdutoPostoTrabalho {
    ChaveProdPosto chave;
    std::optional<ChaveProdPosto> original; // the stored row's key when it is changed
    QString estagioFinal = QStringLiteral("S");
    double loteMin = 0;
    double capacProducaoHr = 0;
    int setupMin = 0;
    QString exigeApontamento = QStringLiteral("S");
    QString baixaAutomatica = QStringLiteral("N");
};

struct ProdutoPcp {
    int codProd = 0;
    QString descricao;
    QString unid;
    QString tipoItem;
};

// The company's product of that code, whatever its type; nullopt when there is none.
std::optional<ProdutoPcp> ProdutoDaEmpresa(db::Database &db, int empresa, int codProd);
// The description of the branch's post; nullopt when there is none.
std::optional<QString> PostoDaFilial(db::Database &db, int empresa, int filial, int codPosto);

// "Por favor, selecione um produto.", "Por favor, selecione um Posto/Máquina.", "Produto não
// cadastrado", "Posto/Máquina não cadastrado", or the duplicate's refusal when another row of
// the branch holds the product at the post. Unit and item type are the product's.
RecusaPcp GravaProdutoPostoTrabalho(db::Database &db, ProdutoPostoTrabalho &linha,
                                    const UsuarioPcp &quem);
// Refused, with the tree named after "Msg.Original: ", while a product tree uses the row.
RecusaPcp ExcluiProdutoPostoTrabalho(db::Database &db, const ChaveProdPosto &chave,
                                     const UsuarioPcp &quem);

// The company's rows with the product's and post's descriptions, FILIAL and the item type's
// text; by product code (porCodigo) or description, equal or containing the text.
db::RowSet PesquisaProdutosPostoTrabalho(db::Database &db, int empresa, bool porCodigo,
                                         const QString &texto, bool semelhanca, bool todos);
// The same statement without the item type's text, for the register's list.
ConsultaPcp ConsultaProdutosPostoCadastro(int empresa, bool porCodigo, const QString &texto,
                                          bool semelhanca, bool todos);

} // namespace tarvo::production
