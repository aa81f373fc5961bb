#pragma once

// Variable-weight labels of one product: each label carries the company's trade name, the
// product and an EAN-13 whose twelve digits are "2", the product code in six digits and the
// weight in grams in five (the thirteenth is the check digit).

#include "framework/report/page_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// A row of the weight list: the weight in kilograms and how many labels to print.
struct PesoEtiqueta {
    double peso = 0.0;
    int quantidade = 0;
};

// The twelve digits given to the EAN-13 symbol. Throws tarvo::Error with the user's message when
// the code has more than six digits or the weight is 100 kg or more (the five gram digits hold
// at most 99,999 kg).
QString ConteudoEtiquetaPeso(const QString &codProduto, double pesoKg);
// The thirteen digits as printed (the check digit added by the bar-code encoder).
QString CodigoEan13EtiquetaPeso(const QString &codProduto, double pesoKg);

// What is wrong before printing, the first failure only; where the window puts the focus.
struct FalhaEtiquetasPeso {
    enum class Foco { Produto, Impressora, Grade };
    QString mensagem;
    Foco foco = Foco::Produto;
    int linha = -1; // the failing row of the weight list (Grade), from 0
};
std::optional<FalhaEtiquetasPeso> ValidaEtiquetasPeso(const QString &codProduto,
                                                      const QString &impressora,
                                                      const QList<PesoEtiqueta> &pesos);

// The contents of one label.
struct EtiquetaPeso {
    QString fantasia;   // the company's trade name
    QString codProduto; // as typed
    QString descricao;
    double peso = 0.0;
};
// One 88 × 44 mm page, no margins, in the label layout.
report::Document MontaEtiquetaPeso(const EtiquetaPeso &etiqueta);

// The product's description (CE_PRODUTOS by company and code); nothing when there is none.
std::optional<QString> DescricaoProdutoEtiqueta(db::Database &db, int empresa,
                                                const QString &codProduto);

} // namespace tarvo::stock
