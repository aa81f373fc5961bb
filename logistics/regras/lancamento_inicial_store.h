#pragma once

// The one-off load of the Store WMS with the current stock: one A01 of the installation's
// identification and one A02 per product of the current company with stock. The file's path
// and the identification values are settings of the installation (registry key
// "HKEY_CURRENT_USER\Tarvo\SistemaTarvo\StoreWMS": ARQUIVO_LANCAMENTO_INICIAL,
// CNPJ_DEPOSITANTE, CNPJ_EMPRESA, NOME, ENDERECO, BAIRRO, CIDADE, UF, CEP).

#include "logistics/regras/retorno_store_wms.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct IdentificacaoStore {
    QString arquivo;
    QString cnpjDepositante; // the depositor and counterpart code of the records
    QString cnpjEmpresa;
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
};

QString chaveIdentificacaoStore();
IdentificacaoStore LeIdentificacaoStore();

// Writes the file whole (or not at all: a product that cannot be written fails it) and says
// "Concluída geração"; a missing setting is named in the refusal.
ResultadoStore GeraLancamentoInicialStore(db::Database &db, int company,
                                          const IdentificacaoStore &id);

} // namespace tarvo::logistics
