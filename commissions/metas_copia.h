#pragma once

// The copy of the current company's product, maker or class goals into a later month, with an
// adjustment by a value or a percentage. A key that already has a goal in the target month is
// never overwritten. Candidates are visited from the latest period (year, then month) back, so
// of several earlier months the latest is the one copied. Each goal is copied in its own
// transaction with its movement types (SP_ERP_INSERT_METAVENDPROD); a goal that fails is told
// and the copy goes on (the copy is not atomic across goals).

#include "commissions/metas_vendas.h"

#include <QStringList>

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::commissions {

struct ParametrosCopiaMetas {
    TipoMetaVenda tipo = TipoMetaVenda::Produto; // product, maker or class
    int filial = 0;                              // 0: every branch ("000-TODAS")
    int vendedor = 0;                            // 0: every seller
    int produto = 0;                             // kind product; 0: every product
    int dimensao = 0;                            // maker or class; 0: all
    int mercadoria = 0;                          // maker and class; 0: all
    QString mesAno;                              // the target "MM/YYYY"
    enum class Calculo { Acrescimo, Decrescimo } calculo = Calculo::Acrescimo;
    enum class Tipo { Valor, Percentual } tipoValor = Tipo::Valor;
    enum class Reajustar { Rs, Qtd, Todos } reajustar = Reajustar::Rs;
    double valor = 0; // 0: no adjustment ("SEM REAJUSTE", asked by the window first)
};

// The target period's and the product's checks of the window ("Informe o Mês e Ano para o
// processamento da cópia de metas.", "Informação de Mês incorreta.", "Produto não cadastrado").
std::optional<RecusaMeta> ValidaCopiaMetas(db::Database &db, int empresa,
                                           const ParametrosCopiaMetas &p);

// A goal value after the adjustment; `decimais` 2 for money, 3 for the quantity.
double ReajustaValorMeta(double antigo, const ParametrosCopiaMetas &p, int decimais);

struct ResultadoCopiaMetas {
    bool semCandidatos = false; // "Não existe meta para cópia com a parametrização indicada!"
    int copiadas = 0;
    QStringList erros; // one "Erro ao gravar Meta. …" per goal that failed
};

// Runs the copy, checking the cancel and telling the progress between goals.
ResultadoCopiaMetas ExecutaCopiaMetas(db::Database &db, const ContextoMeta &ctx,
                                      const ParametrosCopiaMetas &p, jobs::JobControl &controle);

// The same as a job (progress and cancel) titled "Cópia de Metas"; throws tarvo::Error with the
// failure's message, and "Cópia de metas cancelada." when cancelled.
ResultadoCopiaMetas CopiaMetas(db::Database &db, const ContextoMeta &ctx,
                               const ParametrosCopiaMetas &p);

} // namespace tarvo::commissions
