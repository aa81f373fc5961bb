#pragma once

// ":: Nota de produtos ::": each branch's invoice configuration (NF_CFG_P): numbering, the
// pre-printed form's positions, contingency, MDF-e and DFe numbering (invoice menu row "Notas de
// produtos"). Its row, checks and write are invoicing/cfg_nfp_register.h.

#include <QHash>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_cfg_nfp : public QWidget {
    Q_OBJECT
public:
    explicit TF_cfg_nfp(db::Database &db, int company, QWidget *parent = nullptr);
    static QString Caption(); // ":: Nota de produtos ::"

    // Loads the chosen branch's row (a new one when it has none); unsaved changes go.
    void cbempChange();
    // "&Gravar": the checks, the write and its audit row; the window closes after it.
    void BitBtn1Click();
    // The editor of a column (a line edit, a check box or the printer combo).
    QWidget *editor(const QString &column) const { return editores_.value(column); }

    QComboBox *cbemp = nullptr;
    QLabel *lblemp = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QComboBox *cbImpressora = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void montaCampos();
    void mostra();
    QVariantMap leCampos() const;

    db::Database &db_;
    int company_;
    QHash<QString, QWidget *> editores_;
    QHash<QString, char> tipos_;
    QVariantMap linha_;
    bool nova_ = false;
};

} // namespace tarvo::invoicing
