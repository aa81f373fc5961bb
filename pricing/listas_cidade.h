#pragma once

// Price lists offered per city (VD_MULTIPLAS_LISTASCIDADE): the links of the current company
// are only added and deleted, never changed; one company, list and city is linked once.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The register's place in the rights catalogue: Vendas / 1 / 15.
QString sistemaListasCidade();
inline constexpr int kMenuListasCidade = 1;
inline constexpr int kItemListasCidade = 15;

enum class CampoListasCidade { Cidade, Lista };

// Opens `links` with COD_EMP, COD_CID, CIDADE (the city's description), UF, COD_LSTPRC and
// LISTA (the list's description) of the company's links: all of them with `todos`, else those
// whose city description (or list code) contains the trimmed text (`semelhanca`) or equals
// it; ordered by city description or list code.
void PesquisaListasCidade(db::Dataset &links, int empresa, CampoListasCidade campo,
                          const QString &texto, bool semelhanca, bool todos);

// The link as the user chose it.
struct NovaListaCidade {
    int cidade = 0;          // COD_CID, 0: none
    QString lista;           // COD_LSTPRC
    QString descricaoCidade; // for the message
    QString descricaoLista;
};

// The save: "" when written; otherwise the message (kind "I") and nothing written:
// "A lista <description> já está vinculada a cidade <city>!" for an existing link. A "," in
// the list code is written as ".". The check and the insert run in one transaction.
QString GravaListaCidade(db::Database &db, int empresa, const NovaListaCidade &link);

} // namespace tarvo::pricing
