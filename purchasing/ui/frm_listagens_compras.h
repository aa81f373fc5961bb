#pragma once

// The two print dialogs of the purchasing menu: "Situação das cotações" (the quotations of a
// period, "De" and "até" as "dd/mm/yy") and "Pedido em aberto" (the open orders, "Imprime
// itens" adding their lines), each a single "&Imprimir" button previewing the listing of
// purchasing/listagens_compras.h for the current company.

#include "framework/report/page_model.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TR_sit_cot : public QWidget {
    Q_OBJECT
public:
    explicit TR_sit_cot(db::Database &db, QWidget *parent = nullptr);
    // The listing previewed; nothing when the period was refused.
    std::optional<report::Document> BitBtn1Click(bool preview);

    QLineEdit *edtDe = nullptr;
    QLineEdit *edtAte = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
};

class TR_pedaberto : public QWidget {
    Q_OBJECT
public:
    explicit TR_pedaberto(db::Database &db, QWidget *parent = nullptr);
    report::Document BitBtn1Click(bool preview);

    QCheckBox *ckbItens = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::purchasing
