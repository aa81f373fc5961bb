#pragma once

// The MDF-e windows of the logistics menu by class name: the register, closing and cancellation
// windows on the program's NF-e module and status (the closing and cancellation windows only for
// a user who holds their routine), and the DAMDFE printing and MDF-e query windows, which are
// not built yet and say so.

#include <QWidget>

#include <functional>

namespace tarvo::nfe {

struct AmbienteNFe;

// A routine window of the MDF-e that is not built yet.
class TfrmMDFeReservada : public QWidget {
    Q_OBJECT
public:
    TfrmMDFeReservada(const QString &className, const QString &caption, QWidget *parent = nullptr);
};

void registerMdfeWindows(std::function<AmbienteNFe()> ambiente);

} // namespace tarvo::nfe
