#pragma once

// ":: Composição de Kit - Embalagem ::": the packagings a kit may take; Enter or a double click
// chooses one (asking first when its stock does not cover the kits), Esc leaves without one.

#include "framework/db/row_set.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

namespace tarvo::sales {

class TfrmEmbalagemKit : public QDialog {
    Q_OBJECT
public:
    TfrmEmbalagemKit(const db::RowSet &embalagens, int kits, QWidget *parent = nullptr);

    static QString Caption();
    // Shows the dialog modally: the chosen row, -1 for none.
    static int Escolhe(const db::RowSet &embalagens, int kits, QWidget *parent);

    int Escolhida() const { return escolhida_; }
    // Enter or double click on the row.
    void EscolheLinha(int row);

    QTableView *grdEmbalagens = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const db::RowSet &embalagens_;
    int kits_ = 0;
    int escolhida_ = -1;
    QStandardItemModel *model_ = nullptr;
};

} // namespace tarvo::sales
